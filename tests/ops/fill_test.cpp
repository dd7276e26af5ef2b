/*
 * Checks two ways of filling absent table entries. fillBlanks carries the last reading of a column
 * forward, optionally only across gaps up to a time limit, and reports what it filled and which
 * gaps it left. fillColumns writes one fixed value into the columns whose label contains a given
 * text, and fillColumnsFromText does the same with a value given as text. The tests build small
 * tables, run a fill and compare whole columns, where an entry that a short row lacks appears as
 * empty.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "ops/fill_blanks.h"
#include "ops/fill_columns.h"
#include "tests/ops/table_builder.h"

namespace korvane {

// Lies outside the unnamed namespace, beside the result type, so that the test framework finds it
// by argument lookup and prints readable numbers when a comparison fails.
void PrintTo(const FillBlanksResult& result, std::ostream* out)
{
    *out << "{filled " << result.filled << ", gaps left " << result.gapsLeft << "}";
}

namespace {

using test::Cell;
using test::column;
using test::empty;
using test::makeTable;

using Column = std::vector<Cell>;

// One column before and after the fill, and the number of entries that the log line must report.
struct BlanksCase {
    Column before;
    Column after;
    std::size_t replaced;
};

TEST(FillBlanks, CarriesTheLastValueForward)
{
    const BlanksCase cases[] = {
        {{1, empty, empty, 4, empty}, {1, 1, 1, 4, 4}, 3},
        // Nothing precedes the first reading: the entries before it stay absent.
        {{empty, empty, 2}, {empty, empty, 2}, 0},
        {{empty, 5, empty, empty}, {empty, 5, 5, 5}, 2},
        {{empty}, {empty}, 0},
        {{3, 3}, {3, 3}, 0},
    };
    for (const BlanksCase& c : cases) {
        std::vector<std::vector<Cell>> rows;
        // Turns the column into rows of one cell each.
        for (const Cell& cell : c.before)
            rows.push_back({cell});
        TimeSeriesTable table = makeTable({"T"}, rows);
        MemoryLog log;
        EXPECT_TRUE(fillBlanks(table, log));
        EXPECT_EQ(column(table, 0), c.after);
        EXPECT_EQ(log.lines, (std::vector<std::string>{" -> Filling empty data: " + std::to_string(c.replaced) +
                                                       " replacements"}));
    }
}

TEST(FillBlanks, ShortRowsAreNeitherWrittenNorCountedAndAGapRunsOnAcrossThem)
{
    // The second row has no B entry at all. Two entries in A and one in B are filled, which gives
    // the 3 in the log; B's value 2 passes over the short row to reach the third.
    TimeSeriesTable table = makeTable({"A", "B"}, {{1, 2}, {empty}, {empty, empty}});
    MemoryLog log;
    fillBlanks(table, log);
    EXPECT_EQ(column(table, 0), (Column{1, 1, 1}));
    // The fill must not lengthen the row to make room for B.
    EXPECT_EQ(table.row(1).size(), 1u);
    EXPECT_EQ(column(table, 1), (Column{2, empty, 2}));
    EXPECT_EQ(log.lines.back(), " -> Filling empty data: 3 replacements");
    // A second run finds nothing to do, which shows that the entry missing from the short row is
    // not counted as blank.
    fillBlanks(table, log);
    EXPECT_EQ(log.lines.back(), " -> Filling empty data: 0 replacements");
}

TEST(FillBlanks, EmptyTableDoesNotRun)
{
    MemoryLog log;
    TimeSeriesTable noRows = makeTable({"A"}, {});
    // A row without labels counts as an empty table too.
    TimeSeriesTable noLabels = makeTable({}, {{1}});
    EXPECT_FALSE(fillBlanks(noRows, log));
    EXPECT_FALSE(fillBlanks(noLabels, log));
    EXPECT_TRUE(log.lines.empty());
    // The overload with a limit has no log and reports the same situation as a result of zeros.
    EXPECT_EQ(fillBlanks(noRows, std::chrono::seconds(600)), FillBlanksResult{});
    EXPECT_EQ(fillBlanks(noLabels, std::chrono::seconds(600)), FillBlanksResult{});
}

// One column whose rows lie at the given minutes.
struct GapCase {
    const char* what;
    std::vector<std::pair<int, Cell>> before;  // minute, entry
    // Without a value there is no limit and every gap that follows a reading is filled.
    std::optional<std::chrono::seconds> maxGap;
    Column after;
    // Counts filled entries first and then gaps left, where a gap of several blank rows counts
    // once.
    FillBlanksResult result;
};

TEST(FillBlanks, FillsOnlyGapsNoLongerThanTheLimit)
{
    using std::chrono::minutes;
    const std::optional<std::chrono::seconds> tenMinutes = minutes(10);
    // A gap is measured from the reading before it to the reading after it, so readings at minutes
    // 0 and 10 make a gap of ten minutes, which is still filled. A longer gap is left whole: with
    // the last row at minute 11, the blank at minute 5 stays as well. Trailing blanks are measured
    // up to the last row. Blanks before the first reading are neither filled nor counted as a gap.
    const GapCase cases[] = {
        {"a gap just under the limit", {{0, 1}, {3, empty}, {6, empty}, {9, 2}}, tenMinutes, {1, 1, 1, 2}, {2, 0}},
        {"a gap at the limit", {{0, 1}, {5, empty}, {10, 2}}, tenMinutes, {1, 1, 2}, {1, 0}},
        {"a gap just over the limit", {{0, 1}, {5, empty}, {11, 2}}, tenMinutes, {1, empty, 2}, {0, 1}},
        {"a gap over the limit filled without one", {{0, 1}, {5, empty}, {11, 2}}, std::nullopt, {1, 1, 2}, {1, 0}},
        {"one second over the limit", {{0, 1}, {5, empty}, {10, 2}}, std::chrono::seconds(599), {1, empty, 2}, {0, 1}},
        {"leading blanks stay absent",
         {{0, empty}, {5, empty}, {10, 1}, {15, empty}, {20, 2}},
         tenMinutes,
         {empty, empty, 1, 1, 2},
         {1, 0}},
        {"a short and a long gap",
         {{0, 1}, {5, empty}, {10, 2}, {20, empty}, {25, empty}, {31, 3}},
         tenMinutes,
         {1, 1, 2, empty, empty, 3},
         {1, 1}},
        {"trailing blanks within the limit of the last row",
         {{0, 1}, {5, empty}, {10, empty}},
         tenMinutes,
         {1, 1, 1},
         {2, 0}},
        {"trailing blanks past the limit of the last row",
         {{0, 1}, {5, empty}, {11, empty}},
         tenMinutes,
         {1, empty, empty},
         {0, 1}},
        {"trailing blanks without a limit", {{0, 1}, {5, empty}, {100, empty}}, std::nullopt, {1, 1, 1}, {2, 0}},
        {"no readings at all", {{0, empty}, {5, empty}}, tenMinutes, {empty, empty}, {0, 0}},
        {"no readings at all, no limit", {{0, empty}, {5, empty}}, std::nullopt, {empty, empty}, {0, 0}},
        {"readings without gaps", {{0, 1}, {5, 2}, {60, 3}}, tenMinutes, {1, 2, 3}, {0, 0}},
    };
    for (const GapCase& c : cases) {
        std::vector<test::TimedRow> rows;
        for (const auto& [minute, cell] : c.before)
            rows.push_back({1'600'000'000 + minute * 60, {cell}});
        TimeSeriesTable table = test::makeTimedTable({"T"}, rows);
        EXPECT_EQ(fillBlanks(table, c.maxGap), c.result) << c.what;
        EXPECT_EQ(column(table, 0), c.after) << c.what;
    }
}

TEST(FillBlanks, EachColumnMeasuresItsOwnGapsAndASecondRunFillsNothingMore)
{
    // A's gap runs from minute 0 to 30; B's from 10 to 20; C ends early.
    TimeSeriesTable table = test::makeTimedTable({"A", "B", "C"}, {{1'600'000'000, {1, 5, 7}},
                                                                   {1'600'000'600, {empty, 6, empty}},
                                                                   {1'600'001'200, {empty, empty, empty}},
                                                                   {1'600'001'800, {2, 8, empty}}});
    const std::chrono::seconds limit = std::chrono::minutes(20);
    // B has readings at minutes 10 and 30, exactly 20 apart, so its one blank is filled. A spans
    // 30 minutes between readings, and C runs 30 minutes from its only reading to the last row, so
    // both are left.
    EXPECT_EQ(fillBlanks(table, limit), (FillBlanksResult{1, 2}));
    EXPECT_EQ(column(table, 0), (Column{1, empty, empty, 2}));
    EXPECT_EQ(column(table, 1), (Column{5, 6, 6, 8}));
    EXPECT_EQ(column(table, 2), (Column{7, empty, empty, empty}));
    // The gaps left are found again and reported as before, although nothing is filled.
    EXPECT_EQ(fillBlanks(table, limit), (FillBlanksResult{0, 2}));
}

TEST(FillBlanks, SummaryNamesTheLimitAndTheGapsLeft)
{
    using std::chrono::seconds;
    // With no gaps left the text ends after the count, as it does without a limit. Otherwise the
    // limit follows in the short duration form, 5400 seconds as 1h30m, and "gap" takes its plural
    // from the count.
    EXPECT_EQ(fillBlanksSummary({5, 0}, std::nullopt), " -> Filling empty data: 5 replacements");
    EXPECT_EQ(fillBlanksSummary({3, 1}, seconds(7200)),
              " -> Filling empty data: 3 replacements, 1 gap longer than 2h left empty");
    EXPECT_EQ(fillBlanksSummary({0, 2}, seconds(5400)),
              " -> Filling empty data: 0 replacements, 2 gaps longer than 1h30m left empty");
}

TEST(FillColumns, FillsEveryColumnWhoseLabelContainsTheLabel)
{
    // The rows have 3, 4 and 1 entries, so the columns on the right are missing from some of them.
    TimeSeriesTable table = makeTable({"T1", "T10", "X", "T1a"}, {{1, empty, 3}, {empty, 2, 3, 4}, {empty}});
    MemoryLog log;
    // The label is searched for inside each column label, so "T1" also matches T10 and T1a. With
    // false, existing values are overwritten as well. Three entries in T1, two in T10 and one in
    // T1a make 6; entries that short rows lack are not created.
    EXPECT_EQ(fillColumns(table, "T1", 5, false, log), 6u);
    EXPECT_EQ(column(table, 0), (Column{5, 5, 5}));
    EXPECT_EQ(column(table, 1), (Column{5, 5, empty}));
    EXPECT_EQ(column(table, 2), (Column{3, 3, empty}));
    EXPECT_EQ(column(table, 3), (Column{empty, 5, empty}));
    // One line per matching column, in column order, with the value to two decimals.
    EXPECT_EQ(log.lines, (std::vector<std::string>{" -> Filling data column 'T1' with value  5.00",
                                                   " -> Filling data column 'T10' with value  5.00",
                                                   " -> Filling data column 'T1a' with value  5.00"}));
}

TEST(FillColumns, OnlyEmptyEntriesWhenAsked)
{
    TimeSeriesTable table = makeTable({"T1", "T2"}, {{1, 7}, {empty, 8}, {3, 9}});
    MemoryLog log;
    // With true, the readings 1 and 3 stay and only the blank between them is written.
    EXPECT_EQ(fillColumns(table, "T1", -2.5, true, log), 1u);
    EXPECT_EQ(column(table, 0), (Column{1, -2.5, 3}));
    // The column matches but has no blank, so the count is 0 and the readings are untouched.
    EXPECT_EQ(fillColumns(table, "T2", 0, true, log), 0u);
    EXPECT_EQ(column(table, 1), (Column{7, 8, 9}));
}

TEST(FillColumns, NothingToDo)
{
    TimeSeriesTable table = makeTable({"T1"}, {{1}});
    TimeSeriesTable noRows = makeTable({"T1"}, {});
    MemoryLog log;
    // An empty text is contained in every label, yet it must select no column instead of all of
    // them.
    EXPECT_EQ(fillColumns(table, "", 5, false, log), 0u);
    EXPECT_EQ(fillColumns(noRows, "T1", 5, false, log), 0u);
    // Checked before the last call, so nothing is claimed about the log when no label matches.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(fillColumns(table, "Q", 5, false, log), 0u);
}

TEST(FillColumns, ValueTextIsReadAsADecimalNumber)
{
    // Leading blanks are skipped, the longest decimal number at the start is read and the rest is
    // ignored. Thus "1e" gives 1, "1,5" stops at the comma, and "0x10" stops at the x with 0. Text
    // without a number at the start gives 0, and so do the words inf and nan.
    const std::pair<const char*, double> cases[] = {
        {"2.5e1", 25},  {"abc", 0},    {"  -3.25xyz", -3.25},
        {"+7", 7},      {".5", 0.5},   {"5.", 5},
        {"1e", 1},      {"", 0},       {"-", 0},
        {"inf", 0},     {"nan", 0},    {"0x10", 0},
        {"\t42\n", 42}, {"1e-999", 0}, {"1,5", 1},
        {"- 1", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(fillValueFromText(text), value) << text;
    // A number too large for a double becomes infinity with its sign, while the too small 1e-999
    // above becomes 0.
    EXPECT_EQ(fillValueFromText("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(fillValueFromText("-1e999"), -std::numeric_limits<double>::infinity());
    // The length is given because the text starts with a NUL, which is not skipped like a blank.
    // The literal is split so that \0 and 5 do not merge into one octal escape.
    EXPECT_EQ(fillValueFromText(std::string_view("\0"
                                                 "5",
                                                 2)),
              0);

    TimeSeriesTable table = makeTable({"T1"}, {{1}, {2}});
    MemoryLog log;
    // The text goes through the same reading, so 2.5e1 writes 25 into both rows.
    EXPECT_EQ(fillColumnsFromText(table, "T1", "2.5e1", false, log), 2u);
    EXPECT_EQ(column(table, 0), (Column{25, 25}));
}

}  // namespace
}  // namespace korvane
