/*
 * Checks a table that keeps one row per time in increasing order, with small hand-made cases and
 * against models fed the same readings. Rows enter through insertRow, rowAt or visitRowsAt; a time
 * already present meets its existing row, which keeps its other readings and can grow wider. Rows
 * lie in chunks that split as they fill and that copies share, so some tests insert thousands of
 * rows or change a table after copying it. A reading counts only when its presence flag is set, so
 * values are compared for present columns alone.
 */
#include "core/owned_row.h"
#include "core/time_series_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace korvane {
namespace {

constexpr TimeValue at1000 = 36000;  // 10:00 on the first day
constexpr TimeValue minute = 60;

// Columns not listed stay absent. Indexes must lie below width, so callers that use column 3 or
// higher pass a larger one.
OwnedRow rowWith(TimeValue t, std::vector<std::pair<std::size_t, double>> readings, std::size_t width = 3)
{
    OwnedRow row(t, width);
    for (auto [i, v] : readings)
        row.set(i, v);
    return row;
}

// Collects the times by iterating, so a comparison tests the order the iterator gives and not just
// access by index.
std::vector<TimeValue> times(const TimeSeriesTable& table)
{
    std::vector<TimeValue> out;
    for (const auto& row : table)
        out.push_back(row.time);
    return out;
}

TEST(OwnedRow, NewEntriesAreAbsentAndResizeKeepsTheCap)
{
    OwnedRow row(0, 3);
    ASSERT_EQ(row.size(), 3u);
    EXPECT_FALSE(row.present(2));
    EXPECT_DOUBLE_EQ(row.value(2), DataRow::fillerValue);
    // 4095 is the widest row. A refused resize returns false and leaves the row at its 3 columns.
    EXPECT_FALSE(row.resize(4096));
    EXPECT_EQ(row.size(), 3u);
    EXPECT_TRUE(row.resize(4095));
    EXPECT_EQ(row.size(), 4095u);
}

TEST(OwnedRow, ShrinkingDropsFlagsThatGrowingBackDoesNotRevive)
{
    OwnedRow row(0, 8);
    for (std::size_t i = 0; i < 8; ++i)
        row.set(i, double(i));
    // Shrinking to 5 cuts columns 5 to 7. If their flags survived, growing back to 8 would bring
    // old values up as readings.
    row.resize(5);
    row.resize(8);
    EXPECT_TRUE(row.present(4));
    EXPECT_FALSE(row.present(5));
    EXPECT_FALSE(row.present(7));
}

TEST(TimeSeriesTable, AppendsInOrderAndMergesEqualLastTime)
{
    TimeSeriesTable table;
    table.insertRow(rowWith(at1000, {{0, 1}}));
    table.insertRow(rowWith(at1000 + minute, {{0, 2}}));
    table.insertRow(rowWith(at1000 + 2 * minute, {{0, 3}}));
    // This time equals the last row's, so the reading joins that row: three rows remain, and
    // column 0 keeps its own reading.
    table.insertRow(rowWith(at1000 + 2 * minute, {{1, 9}}));
    ASSERT_EQ(table.rowCount(), 3u);
    EXPECT_TRUE(table.lastRow().present(0));
    EXPECT_DOUBLE_EQ(table.lastRow().value(1), 9);

    // A time before all others must go to the front, not to the end.
    table.insertRow(rowWith(at1000 - minute, {{0, 0}}));
    EXPECT_EQ(times(table), (std::vector<TimeValue>{at1000 - minute, at1000, at1000 + minute, at1000 + 2 * minute}));
}

TEST(TimeSeriesTable, InsertsBetweenAndMergesInTheMiddle)
{
    TimeSeriesTable table;
    for (int i = 0; i < 5; ++i)
        table.insertRow(rowWith(at1000 + i * minute, {{0, double(i)}}));
    // Half a minute past row 2 gives a new row at index 3 and moves the row of minute 3 to index
    // 4, where the next insert merges.
    table.insertRow(rowWith(at1000 + 2 * minute + 30, {{0, 99}}));
    table.insertRow(rowWith(at1000 + 3 * minute, {{1, 7}, {2, 8}}));
    ASSERT_EQ(table.rowCount(), 6u);
    EXPECT_EQ(table.row(3).time, at1000 + 2 * minute + 30);
    const auto& merged = table.row(4);
    EXPECT_DOUBLE_EQ(merged.value(0), 3);
    EXPECT_DOUBLE_EQ(merged.value(1), 7);
    EXPECT_DOUBLE_EQ(merged.value(2), 8);
}

TEST(TimeSeriesTable, FindsThePlaceInALongTable)
{
    // Row i starts at time i * minute, so the index of each row is known. The first insert below
    // merges into row 637; the second makes a new row 638 and shifts the later ones by one.
    TimeSeriesTable table;
    for (int i = 0; i < 1000; ++i)
        table.insertRow(rowWith(i * minute, {{0, double(i)}}));
    table.insertRow(rowWith(637 * minute, {{1, -1}}));
    table.insertRow(rowWith(637 * minute + 30, {{1, -2}}));
    ASSERT_EQ(table.rowCount(), 1001u);
    EXPECT_DOUBLE_EQ(table.row(637).value(0), 637);
    EXPECT_DOUBLE_EQ(table.row(637).value(1), -1);
    EXPECT_EQ(table.row(638).time, 637 * minute + 30);
    EXPECT_EQ(table.row(639).time, 638 * minute);
}

TEST(TimeSeriesTable, InterleavedInsertsStayOrderedAcrossChunkSplits)
{
    TimeSeriesTable table;
    constexpr int n = 5000;
    // Fills the even times from 0 to 9998 by appending.
    for (int i = 0; i < n; ++i)
        table.insertRow(rowWith(2 * i, {{0, 1}}));
    // Odd times going down: 9999, 9995 and so on to 3. The next loop goes up through the others,
    // 1, 5 to 9997, so rows are inserted from both directions.
    for (int i = n - 1; i >= 0; i -= 2)
        table.insertRow(rowWith(2 * i + 1, {{1, 1}}));
    for (int i = 0; i < n; i += 2)
        table.insertRow(rowWith(2 * i + 1, {{1, 1}}));
    ASSERT_EQ(table.rowCount(), 2u * n);
    // Together the loops give each time from 0 to 9999 once, so a row's index equals its time.
    TimeValue expected = 0;
    for (const auto& row : table)
        ASSERT_EQ(row.time, expected++);
    EXPECT_EQ(table.row(7777).time, 7777);
}

TEST(TimeSeriesTable, MergeAccumulatesColumnsAndNewerReadingWins)
{
    TimeSeriesTable table;
    table.insertRow(rowWith(at1000, {{1, 5}, {2, 7}}));
    table.insertRow(rowWith(at1000 - minute, {}));  // keep the merge away from the append path
    table.insertRow(rowWith(at1000 + minute, {}));
    // The newer row is narrower. Columns 0 and 1 take its values 1 and 2, while column 2 keeps the
    // 7 and is not cut off.
    table.insertRow(rowWith(at1000, {{0, 1}, {1, 2}}, 2));
    const auto& row = table.row(1);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(row.present(i)) << i;
    EXPECT_DOUBLE_EQ(row.value(0), 1);
    EXPECT_DOUBLE_EQ(row.value(1), 2);
    EXPECT_DOUBLE_EQ(row.value(2), 7);
}

TEST(TimeSeriesTable, MergeWidensTheExistingRow)
{
    TimeSeriesTable table;
    table.insertRow(rowWith(at1000, {{0, 1}}, 4));
    table.insertRow(rowWith(at1000, {{5, 6}}, 6));
    const auto& row = table.lastRow();
    ASSERT_EQ(row.size(), 6u);
    // Column 4 came into being by widening from 4 to 6 and was never set, so it must be absent
    // although its neighbour 5 is present.
    EXPECT_FALSE(row.present(4));
    EXPECT_TRUE(row.present(5));
    EXPECT_TRUE(row.present(0));
}

TEST(TimeSeriesTable, FindLabelIsExactAndFirstMatch)
{
    TimeSeriesTable table;
    EXPECT_EQ(table.findLabel("T1"), -1);
    // Two equal labels and an empty one: the search must give the first "T1", index 1, and must
    // not match empty text to the column without a label.
    table.labels = {"T0", "T1", "T1", ""};
    EXPECT_EQ(table.findLabel("T1"), 1);
    EXPECT_EQ(table.findLabel("t1"), -1);
    EXPECT_EQ(table.findLabel(""), -1);
    EXPECT_EQ(table.findLabel("T1 "), -1);
}

TEST(TimeSeriesTable, ClearingRowsKeepsLabelsAndTheReverse)
{
    TimeSeriesTable table;
    // Clearing a table that has no rows yet must be harmless.
    table.clearRows();
    table.labels = {"A"};
    table.outputLabels = {"A"};
    table.insertRow(rowWith(at1000, {{0, 1}}));
    table.clearRows();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.labelCount(), 1u);
    table.insertRow(rowWith(at1000, {{0, 1}}));
    // Only the input labels go; the row and the output labels must survive, as the checks below
    // show.
    table.clearLabels();
    EXPECT_EQ(table.labelCount(), 0u);
    EXPECT_EQ(table.rowCount(), 1u);
    EXPECT_EQ(table.outputLabels.size(), 1u);
}

// What a row of the table should hold: its width and its present readings.
struct ExpectedRow {
    // Zero also marks a time that has no row yet, which works because the rows the tests create
    // have at least one column.
    std::size_t width = 0;
    std::map<std::size_t, double> readings;
};

void expectTableHolds(const TimeSeriesTable& table, const std::map<TimeValue, ExpectedRow>& expected)
{
    // Equal counts are required first, so that the iterator into the map cannot run past its end.
    // A failed ASSERT leaves this function alone, not the calling test.
    ASSERT_EQ(table.rowCount(), expected.size());
    // The map is ordered by time, so both sides can be walked in step.
    auto want = expected.begin();
    for (const DataRow& row : table) {
        ASSERT_EQ(row.time, want->first);
        ASSERT_EQ(row.size(), want->second.width) << row.time;
        for (std::size_t i = 0; i < row.size(); ++i) {
            auto reading = want->second.readings.find(i);
            ASSERT_EQ(row.present(i), reading != want->second.readings.end()) << row.time << " column " << i;
            if (row.present(i)) {
                // Exact comparison is right here, since the values are stored and read back
                // without arithmetic.
                ASSERT_EQ(row.value(i), reading->second) << row.time << " column " << i;
            }
        }
        ++want;
    }
}

// Rows arrive in random order with growing widths, as files that interleave
// and add columns would bring them: chunks split, widen and pack their slots
// many times over, and every row must keep exactly its own readings.
TEST(TimeSeriesTable, RandomInsertsOfGrowingWidthKeepEveryReading)
{
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(7);
    TimeSeriesTable table;
    std::map<TimeValue, ExpectedRow> expected;
    std::size_t width = 1;
    for (int step = 0; step < 20000; ++step) {
        // The width grows at steps 3999, 7999 and so on, from 1 to 4, 7, 10 and 13, and reaches 16
        // for the very last step.
        if (step % 4000 == 3999)
            width += 3;
        // 20000 steps share 6000 possible times, so at least 14000 of them meet a row that already
        // exists.
        const auto t = static_cast<TimeValue>(random() % 6000);
        const std::size_t column = random() % width;
        const double value = step;
        bool created = false;
        DataRow& row = table.rowAt(t, width, created);
        ExpectedRow& want = expected[t];
        // Looking the time up in the map adds an entry of width 0 when it is new, so a zero width
        // must agree with the table's report of a created row.
        ASSERT_EQ(created, want.width == 0);
        // Meeting a row again may widen it but never narrows it, hence the maximum.
        want.width = std::max(want.width, width);
        row.set(column, value);
        want.readings[column] = value;
    }
    expectTableHolds(table, expected);
}

// Expects two tables to hold the same rows: times, widths, flags and values.
void expectSameRows(const TimeSeriesTable& got, const TimeSeriesTable& want)
{
    // The count check protects the second iterator, which is advanced without a test of its own.
    ASSERT_EQ(got.rowCount(), want.rowCount());
    auto w = want.begin();
    for (const DataRow& row : got) {
        ASSERT_EQ(row.time, w->time);
        ASSERT_EQ(row.size(), w->size()) << row.time;
        for (std::size_t i = 0; i < row.size(); ++i) {
            ASSERT_EQ(row.present(i), w->present(i)) << row.time << " column " << i;
            if (row.present(i)) {
                ASSERT_EQ(row.value(i), w->value(i)) << row.time << " column " << i;
            }
        }
        ++w;
    }
}

// Batches of increasing times, with repeats, that fall before, between, on
// and after the rows of a table, with a growing width: visiting them gives
// the table that looking each row up alone gives, each visit meets the row
// of its own time, and a copy taken before keeps its rows.
TEST(TimeSeriesTable, VisitingRowsInOnePassGivesWhatLookingThemUpGives)
{
    struct Case {
        const char* name;
        TimeValue spread;     // times are drawn from [0, spread)
        std::size_t batch;    // times per batch
        std::size_t batches;  // how many batches
    };
    const Case cases[] = {
        {"sparse batches over a long table", 200000, 40, 60},
        {"dense batches that split chunks", 9000, 3000, 8},
        {"many repeats", 500, 800, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(11);
        TimeSeriesTable visited;
        TimeSeriesTable lookedUp;
        bool created = false;
        // Both tables start with the same rows, one at every seventh time from 5 on, so later
        // batches fall between rows as well as on them.
        for (TimeValue t = 5; t < c.spread; t += 7) {
            visited.rowAt(t, 1, created).set(0, double(t));
            lookedUp.rowAt(t, 1, created).set(0, double(t));
        }
        // The copies are taken before the batches, so changes made by either way of storing must
        // leave them alone.
        const TimeSeriesTable copy = visited;
        const TimeSeriesTable copyWanted = lookedUp;
        for (std::size_t b = 0; b < c.batches; ++b) {
            // The width goes 1, 2, 3, 4 and back to 1, so a narrow batch also meets wider rows;
            // that is why store checks for at least this width.
            const std::size_t width = 1 + b % 4;
            std::vector<TimeValue> times(c.batch);
            // Drawing up to a tenth past the spread puts some times after the last row: with 9000
            // they run up to 9899.
            for (TimeValue& t : times)
                t = static_cast<TimeValue>(random() % static_cast<std::uint64_t>(c.spread + c.spread / 10));
            // The times go to visitRowsAt in increasing order; repeats stay in and lead to the
            // same row.
            std::sort(times.begin(), times.end());
            auto store = [&](DataRow& row, std::size_t i) {
                ASSERT_EQ(row.time, times[i]);
                ASSERT_GE(row.size(), width);
                const std::size_t column = i % width;
                // Adding instead of overwriting makes a skipped or doubled visit show in the sum.
                // With width 1, equal times at positions 4 and 5 add 9. An absent column counts as
                // 0, not as the filler value.
                row.set(column, (row.present(column) ? row.value(column) : 0) + double(i));
            };
            visited.visitRowsAt(times, width, store);
            // The same store runs on rows looked up singly, which gives the result that the single
            // pass must match.
            for (std::size_t i = 0; i < times.size(); ++i)
                store(lookedUp.rowAt(times[i], width, created), i);
            expectSameRows(visited, lookedUp);
        }
        expectSameRows(copy, copyWanted);
    }
}

// Three files whose readings interleave, read one after the other, their
// rows looked up one by one or visited block by block as a read stores
// them: each later file adds a row after every row of the files before it.
// Every reading stays in its row, and the chunks the new rows split or
// merge into are left nearly full, so the table takes little more than its
// rows need.
TEST(TimeSeriesTable, InterleavingFilesLeaveTheChunksNearlyFull)
{
    constexpr int files = 3;
    constexpr int linesPerFile = 20000;
    constexpr int block = 700;
    for (const bool inBlocks : {false, true}) {
        SCOPED_TRACE(inBlocks ? "block by block" : "row by row");
        TimeSeriesTable table;
        std::map<TimeValue, ExpectedRow> expected;
        for (int file = 0; file < files; ++file) {
            // The files get widths 2, 4 and 6, and each fills the last two columns of its own: 0
            // and 1, then 2 and 3, then 4 and 5.
            const std::size_t width = 2 * static_cast<std::size_t>(file) + 2;
            auto store = [&](DataRow& row, int line) {
                ExpectedRow& want = expected[row.time];
                // No two files share a time, so each row must be met exactly once.
                ASSERT_EQ(want.width, 0u) << row.time;
                want.width = width;
                for (std::size_t column = width - 2; column < width; ++column) {
                    const double value = line + 0.5 * static_cast<double>(column);
                    row.set(column, value);
                    want.readings[column] = value;
                }
            };
            // 20000 lines make 28 blocks of 700 and a last one of 400, which the minimum in the
            // inner loop cuts short.
            for (int first = 0; first < linesPerFile; first += block) {
                std::vector<TimeValue> times;
                for (int line = first; line < std::min(linesPerFile, first + block); ++line)
                    times.push_back(files * line + file);
                if (inBlocks) {
                    // The visit counts from 0 within the block, so first is added to get back the
                    // line number in the file.
                    table.visitRowsAt(times, width,
                                      [&](DataRow& row, std::size_t i) { store(row, first + static_cast<int>(i)); });
                    continue;
                }
                for (std::size_t i = 0; i < times.size(); ++i) {
                    bool created = false;
                    DataRow& row = table.rowAt(times[i], width, created);
                    ASSERT_TRUE(created);
                    store(row, first + static_cast<int>(i));
                }
            }
        }
        expectTableHolds(table, expected);
        // The yardstick is a row with a slot for all 6 columns, even for rows of the first file,
        // which are 2 wide. The bound leaves 8 percent for partly filled chunks and the table's
        // own bookkeeping.
        const double rowBytes = sizeof(DataRow) + DataRow::slotDoubles(2 * files) * sizeof(double);
        EXPECT_LT(static_cast<double>(table.memoryUsage()) / static_cast<double>(table.rowCount()), 1.08 * rowBytes);
    }
}

TEST(TimeSeriesTable, ACopyKeepsItsRowsWhileTheTableChanges)
{
    TimeSeriesTable table;
    std::map<TimeValue, ExpectedRow> expected;
    for (TimeValue t = 0; t < 2000; t += 2) {
        table.insertRow(rowWith(t, {{0, double(t)}}, 2));
        expected[t] = {2, {{0, double(t)}}};
    }
    // From here on the copy must keep its 1000 even times at width 2, whatever happens to the
    // table.
    const TimeSeriesTable copy = table;
    for (TimeValue t = 1; t < 2000; t += 2)
        table.insertRow(rowWith(t, {{3, 1}}, 4));  // splits and widens chunks the copy shares
    // The first function picks the rows, the second changes them. Just the row at time 100 is
    // touched, and the copy must not see its new reading.
    table.changeRows([](const DataRow& row) { return row.time == 100; }, [](DataRow& row) { row.set(1, -5); });
    expectTableHolds(copy, expected);
    // The 1000 odd times stand beside the 1000 even ones, with none merged.
    EXPECT_EQ(table.rowCount(), 2000u);
    EXPECT_DOUBLE_EQ(table.find(100)->value(1), -5);
    EXPECT_EQ(table.find(101)->size(), 4u);
}

TEST(TimeSeriesTable, ARowIsWidenedOnlyWhenMetAgain)
{
    TimeSeriesTable table;
    bool created = false;
    table.rowAt(10, 2, created).set(1, 1);
    table.rowAt(20, 2, created);
    table.rowAt(15, 5, created).set(4, 4);  // a later, wider file that meets only 15
    // The new row between them is 5 wide, yet these two keep their own width of 2, because no call
    // has asked for them with a larger one.
    EXPECT_EQ(table.find(10)->size(), 2u);
    EXPECT_EQ(table.find(20)->size(), 2u);
    // Asking for time 10 with width 5 finds the row and widens it. Its old reading stays, and the
    // added columns are absent and hold the filler value.
    DataRow& met = table.rowAt(10, 5, created);
    EXPECT_FALSE(created);
    ASSERT_EQ(met.size(), 5u);
    EXPECT_TRUE(met.present(1));
    EXPECT_FALSE(met.present(4));
    EXPECT_DOUBLE_EQ(met.value(4), DataRow::fillerValue);
}

}  // namespace
}  // namespace korvane
