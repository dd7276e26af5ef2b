#include "core/option_ref.h"
#include "input/data_file_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "datetime/civil_calendar.h"
#include "datetime/local_time.h"
#include "datetime/zone_lookup.h"
#include "reader_test_support.h"

namespace korvane {
namespace {

using Lines = std::vector<std::string>;
using testing::localTime;

class CsvReaderTest : public ::testing::Test {
protected:
    // Expected times are computed in the local zone, so the zone is pinned before each test. Tests
    // about clock changes set another one themselves, and this call puts UTC back for the next
    // test.
    void SetUp() override { test::ZoneScope::use("UTC"); }

    ReadResult read(std::string_view content, std::string_view name = "data.csv")
    {
        return readPath(files.write(name, content));
    }
    ReadResult readPath(const std::string& path)
    {
        FileReadSettings fileSettings = fileReadSettings(settings);
        fileSettings.clock = clock;
        fileSettings.hints.dateFormatNamed = dateFormatNamed;
        report = readDataFile(path, table, fileSettings, control, log);
        return report.result;
    }

    // Compares whole log lines, including leading spaces and the final full stop, so a fragment of
    // a message does not match. Tests that need a fragment search the lines themselves.
    bool logged(std::string_view line) const
    {
        return std::find(log.lines.begin(), log.lines.end(), line) != log.lines.end();
    }
    // Tells a message logged once from one that is repeated, which logged() cannot.
    long count(std::string_view line) const { return std::count(log.lines.begin(), log.lines.end(), line); }

    // Value of column `column` at `time`, or nothing when absent or when there is no such row.
    std::optional<double> at(TimeValue time, std::size_t column) const
    {
        const DataRow* row = table.find(time);
        // The size is checked before the presence flag, so a row narrower than the asked column
        // counts as having no value there and is not indexed past its end.
        if (!row || column >= row->size() || !row->present(column))
            return std::nullopt;
        return row->value(column);
    }
    // Row times in table order. The tests compare them with ascending lists whatever the order of
    // the lines in the file, so this also checks that the table stays sorted.
    std::vector<TimeValue> times() const
    {
        std::vector<TimeValue> result;
        for (const DataRow& row : std::as_const(table))
            result.push_back(row.time);
        return result;
    }

    test::TempFolder files;
    TimeSeriesTable table;
    ReadSettings settings;
    ClockCorrection clock;
    // The user named the date format, which settles the order of day and month.
    bool dateFormatNamed = false;
    // Carries the stop token and the progress callback into the reader. A callback that captures
    // locals must not be used by a read after those locals are gone, since this member outlives
    // them.
    ReadControl control;
    MemoryLog log;
    ReadReport report;
};

// Date and Time together head the timestamp, so T1 is table column 0 and T2 column 1 wherever this
// header is used.
const std::string header = "Date,Time,T1,T2\n";

// Readings one a minute from 14:`from`:00 on 25 March 2015, T1 = the minute, T2 = 2.
std::string minuteLines(int from, int count)
{
    std::string text;
    // The hour is fixed at 14, so from + count must not exceed 60. minuteLines(11, 10) gives 14:11
    // to 14:20, with T1 running from 11 to 20.
    for (int m = from; m < from + count; ++m)
        text +=
            "03/25/2015,14:" + std::string(m < 10 ? "0" : "") + std::to_string(m) + ":00," + std::to_string(m) + ",2\n";
    return text;
}
TimeValue at1400(int minute = 0, int second = 0)
{
    // Resolved in the zone in force at the time of the call, so a test that changes the zone has
    // to do so before it computes expectations.
    return localTime(2015, 3, 25, 14, minute, second);
}

// ---- file, header and columns ----

TEST_F(CsvReaderTest, EmptyTableAdoptsTheFileLabels)
{
    ASSERT_EQ(read("Date,Time,T1,T2,T3\n03/25/2015,14:00:00,1,2,3\n"), ReadResult::finished);
    EXPECT_EQ(table.labels, (Lines{"T1", "T2", "T3"}));
    // The position is checked along with the text: the note must be the second line of the log.
    EXPECT_EQ(log.lines[1], "Column label template not found- will use current file as template.");
    EXPECT_EQ(at(at1400(), 2), 3.0);
    EXPECT_EQ(report.messages.size(), log.lines.size()) << "the report keeps every line the read logged";
}

TEST_F(CsvReaderTest, LabelledTableTakesOnlyItsOwnColumns)
{
    // Labels present before the read decide both which columns are taken and their order. T3 is
    // column 0 and receives 3, T1 is column 1 and receives 1, and the file's T2 is dropped.
    table.labels = {"T3", "T1"};
    ASSERT_EQ(read("Date,Time,T1,T2,T3\n03/25/2015,14:00:00,1,2,3\n"), ReadResult::finished);
    EXPECT_FALSE(logged("Column label template not found- will use current file as template."));
    EXPECT_EQ(table.labels, (Lines{"T3", "T1"}));
    EXPECT_EQ(at(at1400(), 0), 3.0);
    EXPECT_EQ(at(at1400(), 1), 1.0);
}

TEST_F(CsvReaderTest, RepeatedLabelKeepsItsColumnUnderANumberedName)
{
    ASSERT_EQ(read("Date,Time,T1,T2,T1,Time,T3\n03/25/2015,14:00:00,1,2,99,98,3\n"), ReadResult::finished);
    // The second T1 is kept under a numbered name, while the second Time and its 98 are left out
    // altogether. T3 therefore follows directly as column 3, although it is the seventh field of
    // the line.
    EXPECT_EQ(table.labels, (Lines{"T1", "T2", "T1 (2)", "T3"}));
    EXPECT_EQ(at(at1400(), 0), 1.0);
    EXPECT_EQ(at(at1400(), 1), 2.0);
    EXPECT_EQ(at(at1400(), 2), 99.0);
    EXPECT_EQ(at(at1400(), 3), 3.0);
    EXPECT_TRUE(logged("The label \"T1\" stands 2 times in the label row; every column is kept, the second named "
                       "\"T1 (2)\"."));
    // A value under a date or time name is never a channel, and the warning says so.
    EXPECT_TRUE(logged("1 number in column 6 \"Time\" was read past: its label names a date or time, never a "
                       "channel."));
}

TEST_F(CsvReaderTest, LabelsAreSplitAtTheFilesOwnDelimiter)
{
    // With a delimiter at the end of every line, padded timestamp labels
    // still stand over the timestamp's fields.
    for (const char* text :
         {"Date;Time;T1;T2\n03/25/2015;14:00:00;1.5;2.5\n", "Date\tTime\tT1\tT2\n03/25/2015\t14:00:00\t1.5\t2.5\n",
          "Date ;Time ;T1;T2;\n03/25/2015;14:00:00;1.5;2.5;\n03/25/2015;14:05:00;1.5;2.5;\n",
          "Date,Time,T1,T2,\n03/25/2015,14:00:00,1.5,2.5,\n03/25/2015,14:05:00,1.5,2.5,\n"}) {
        SCOPED_TRACE(text);
        // Labels left from the previous text would serve as the template and satisfy the label
        // check below without this text's own header being split correctly.
        table = TimeSeriesTable{};
        ASSERT_EQ(read(text), ReadResult::finished);
        // A delimiter at the end of the label row leaves an empty label after T2; it must not turn
        // into a third channel.
        EXPECT_EQ(table.labels, (Lines{"T1", "T2"}));
        EXPECT_EQ(at(at1400(), 0), 1.5);
        EXPECT_EQ(at(at1400(), 1), 2.5);
    }
}

TEST_F(CsvReaderTest, HeaderChecksEndTheReadWithoutTouchingTheTable)
{
    struct Case {
        std::string content;
        DateFormat dateFormat;
        ReadResult result;
        std::optional<std::string> lastLine;
    };
    const std::vector<Case> cases{
        {"Date,T1\n20150325-14:00:00,1\n", DateFormat::compactColons, ReadResult::finished, std::nullopt},
        {"", DateFormat::monthDayYear, ReadResult::failed,
         "Error reading input data file: the file is empty. Data was not imported"},
        {"Date,Time,T1\nno,dates,here\nnor,here,either\n", DateFormat::monthDayYear, ReadResult::failed,
         "Error reading input data file: no column reads as a timestamp in the file; name it with " +
             optionRef("time-columns") + " and " + optionRef("time-pattern") + ". Data was not imported"},
    };
    for (const auto& c : cases) {
        table = TimeSeriesTable{};
        log = MemoryLog{};
        settings.dateFormat = c.dateFormat;
        EXPECT_EQ(read(c.content), c.result) << c.content;
        if (c.lastLine) {
            EXPECT_EQ(log.lines.back(), *c.lastLine) << c.content;
            EXPECT_TRUE(table.empty());
            EXPECT_EQ(log.severities.back(), Severity::error);
        }
    }
}

TEST_F(CsvReaderTest, MissingOrUnreadableFileIsRefusedWithTheSystemsReason)
{
    // A folder that carries a file's name exists but cannot be read as a file, which gives a
    // different system reason from the absent path.
    std::filesystem::create_directories(files.file("folder.csv"));
    const std::vector<std::pair<std::string, std::string>> cases{
        {files.file("absent.csv"), "Error opening input data file: No such file or directory"},
        {files.file("folder.csv"), "Error opening input data file: Is a directory"},
    };
    for (const auto& [path, message] : cases) {
        log = MemoryLog{};
        EXPECT_EQ(readPath(path), ReadResult::failed);
        EXPECT_EQ(log.lines.back(), message);
        EXPECT_EQ(log.severities.back(), Severity::error);
        // After a refusal the selected log line is the last one, so the error is the line in view.
        EXPECT_EQ(log.selected, static_cast<int>(log.lines.size()) - 1);
    }
}

TEST_F(CsvReaderTest, OverlongPathIsRefusedNotCut)
{
    // "/tmp/" and 255 letters make 260 characters, one more than the limit. The file does not
    // exist either, so the expected message also shows that the length is checked before an open
    // is reported as failed.
    EXPECT_EQ(readPath("/tmp/" + std::string(255, 'a')), ReadResult::failed);
    EXPECT_EQ(log.lines.back(), "Error opening input data file- the file name is longer than 259 characters.");
}

TEST_F(CsvReaderTest, HeaderWithoutValueColumnsStillAddsRows)
{
    settings.dateFormat = DateFormat::compactColons;  // one date-time column: a header with one comma passes
    // Each line ends in a comma, which leaves an empty second field with neither label nor value.
    // No column is made for it, yet both timestamps still get their rows, of width zero.
    ASSERT_EQ(read("Date,Time\n20150325-14:00:00,\n20150325-14:05:00,\n"), ReadResult::finished);
    EXPECT_TRUE(table.labels.empty());
    EXPECT_EQ(table.rowCount(), 2u);
    EXPECT_EQ(table.firstRow().size(), 0u);
}

TEST_F(CsvReaderTest, ValuesBeyondTheLabelsGetColumnsOfTheirOwn)
{
    // Date and Time name a timestamp of one field here: the values after it have no label.
    settings.dateFormat = DateFormat::compactColons;
    ASSERT_EQ(read("Date,Time\n20150325-14:00:00,1\n20150325-14:05:00,2\n"), ReadResult::finished);
    // The made-up name joins the file name without its extension to the field's place in the line,
    // counted from 1. The timestamp is field 1, so the value is field 2.
    EXPECT_EQ(table.labels, (Lines{"data.2"}));
    EXPECT_EQ(table.firstRow().value(0), 1.0);
    EXPECT_TRUE(logged("The label row names 0 of the 1 value fields of a data line; field 2 is named \"data.2\"."));

    table = TimeSeriesTable{};
    settings.dateFormat = DateFormat::monthDayYear;
    // A thousands comma splits the number: 1 lands under Power and 234.5 becomes field 4, which
    // has no label and is named "data.4". Nothing is joined back together.
    ASSERT_EQ(read("Date,Time,Power\n01/01/2026,00:00:00,1,234.5\n01/01/2026,00:01:00,2,235.5\n"),
              ReadResult::finished);
    EXPECT_EQ(table.labels, (Lines{"Power", "data.4"}));
    EXPECT_EQ(table.firstRow().value(1), 234.5);
}

TEST_F(CsvReaderTest, HeaderOnlyLogsAnEmptySummary)
{
    // A file with labels and no lines still counts as a finished read; the missing readings are
    // reported in the summary below.
    ASSERT_EQ(read(header), ReadResult::finished);
    // No first or last time of 1970: no line had a time.
    const Lines tail(log.lines.end() - 4, log.lines.end());
    EXPECT_EQ(tail, (Lines{"Done with file, read 0 lines, found 0 blanks",
                           "No line of the file holds a reading with a date and time.",
                           "Database contains 0 lines of data.", "Elapsed time for read: 00:00"}));
    // The third line from the end is the one saying that no line holds a reading. It is a warning,
    // although the read itself finished.
    EXPECT_EQ(log.severities[log.lines.size() - 3], Severity::warning);
    EXPECT_EQ(log.selected, static_cast<int>(log.lines.size()) - 1);
}

// Dates whose day and month read either way round: the order taken is a
// guess, named in a warning that says which and why, unless the user named
// the date format, which then decides in silence.
TEST_F(CsvReaderTest, AnOrderOfDayAndMonthThatNothingDecidesIsNamedInAWarning)
{
    const std::string guess = "day/month order undecided; read as ";
    const std::string settle = "; settle it with " + optionRef("date-format");
    struct Case {
        DateFormat selected;
        bool named;
        TimeValue expected;
        std::string warning;  // empty for none
    };
    const Case cases[] = {
        {DateFormat::monthDayYear, false, localTime(2024, 11, 3, 10, 0, 0),
         guess + "month first, the order of the selected date format" + settle},
        {DateFormat::dayMonthYear, false, localTime(2024, 3, 11, 10, 0, 0),
         guess + "day first, the order of the selected date format" + settle},
        {DateFormat::compactColons, false, localTime(2024, 3, 11, 10, 0, 0),
         guess + "day first (the selected date format names no order)" + settle},
        {DateFormat::monthDayYear, true, localTime(2024, 11, 3, 10, 0, 0), ""},
        {DateFormat::dayMonthYear, true, localTime(2024, 3, 11, 10, 0, 0), ""},
    };
    for (const Case& c : cases) {
        table = TimeSeriesTable{};
        log = MemoryLog{};
        settings.dateFormat = c.selected;
        settings.interval = Interval::none;
        FileReadSettings fileSettings = fileReadSettings(settings);
        fileSettings.hints.dateFormatNamed = c.named;
        report = readDataFile(files.write("data.csv", "Date,Time,B\n11/03/2024,10:00:00,5\n"), table, fileSettings,
                              control, log);
        ASSERT_EQ(report.result, ReadResult::finished);
        EXPECT_EQ(times(), std::vector<TimeValue>{c.expected}) << formatNumber(c.selected);
        if (c.warning.empty()) {
            EXPECT_FALSE(log.has(Severity::warning)) << ::testing::PrintToString(log.lines);
        } else {
            EXPECT_TRUE(logged(c.warning)) << formatNumber(c.selected) << ::testing::PrintToString(log.lines);
        }
    }
}

TEST_F(CsvReaderTest, ByteOrderMarkAndCrLfFixture)
{
    ASSERT_EQ(readPath(testing::fixture("bom_crlf_header.csv")), ReadResult::finished);
    // A carriage return left at the end of a line would show in the last label and next to the
    // last value, which are the things compared here.
    EXPECT_EQ(table.labels, (Lines{"T1", "T2"}));
    EXPECT_EQ(at(localTime(2020, 1, 2, 10, 0, 0), 1), 2.0);
}

// ---- records, alignment and reduction ----

TEST_F(CsvReaderTest, AverageDataStoresTheMeanOfEachRunAndSampleDataTheLastReading)
{
    // With the default interval 14:00:20 goes to row 14:00, while 14:00:40 and 14:00:50 both round
    // up to 14:01. That row has two T2 readings, 2.6 and 2.7, but one T1 reading, as the last line
    // leaves T1 blank.
    const std::string content = header + "03/25/2015,14:00:20,1.5,2.5\n"
                                         "03/25/2015,14:00:40,1.6,2.6\n"
                                         "03/25/2015,14:00:50,,2.7\n";
    struct Case {
        Reduction reduction;
        double t2;
    };
    for (const Case c : {Case{Reduction::average, (2.6 + 2.7) / 2}, Case{Reduction::sample, 2.7}}) {
        table = TimeSeriesTable{};
        log = MemoryLog{};
        settings.reduction = c.reduction;
        ASSERT_EQ(read(content), ReadResult::finished);
        EXPECT_EQ(times(), (std::vector<TimeValue>{at1400(0), at1400(1)}));
        EXPECT_EQ(at(at1400(0), 0), 1.5);
        // The blank T1 of the last line neither lowers the mean nor, with Reduction::sample, wipes
        // the earlier reading: 1.6 stands in both cases.
        EXPECT_EQ(at(at1400(1), 0), 1.6);
        EXPECT_EQ(at(at1400(1), 1), c.t2) << static_cast<int>(c.reduction);
        EXPECT_TRUE(logged("Done with file, read 3 lines, found 1 blanks"));
    }
}

TEST_F(CsvReaderTest, MeanIsTheSumInFileOrderOverTheCount)
{
    // 0.1 + 0.2 + 0.3 summed left to right differs from other summation orders.
    ASSERT_EQ(read(header + "03/25/2015,14:00:01,0.1,1\n"
                            "03/25/2015,14:00:02,0.2,text\n"
                            "03/25/2015,14:00:03,0.3,3\n"
                            "03/25/2015,14:00:04,data,5\n"  // a line whose timestamp reads is data, whatever it holds
                            "03/25/2015,14:00:05,0.4,\n"),
              ReadResult::finished);
    // Compared exactly, so the brackets repeat the order of addition. The text in the fourth line
    // is left out of the sum and of the count: T1 has four readings out of five lines, T2 has
    // three.
    EXPECT_EQ(at(at1400(), 0), (((0.1 + 0.2) + 0.3) + 0.4) / 4);
    EXPECT_EQ(at(at1400(), 1), ((1.0 + 3.0) + 5.0) / 3);
}

TEST_F(CsvReaderTest, ReadingsOfOneIntervalInSeparateRunsAreAveragedTogether)
{
    // 14:00:10 and 14:00:20 form one run, 14:01:10 interrupts it, and 14:00:15 returns to the
    // first row.
    settings.interval = Interval::oneMinute;
    ASSERT_EQ(read(header + "03/25/2015,14:00:10,1,10\n"
                            "03/25/2015,14:00:20,3,20\n"
                            "03/25/2015,14:01:10,5,\n"
                            "03/25/2015,14:00:15,7,\n"),
              ReadResult::finished);
    // The late 7 joins the original sum, giving 11 / 3, about 3.67. Averaging it with the mean
    // already formed, 2, would give 4.5.
    EXPECT_EQ(at(at1400(0), 0), ((1.0 + 3.0) + 7.0) / 3);
    EXPECT_EQ(at(at1400(0), 1), 15.0);
    EXPECT_EQ(at(at1400(1), 0), 5.0);
}

TEST_F(CsvReaderTest, ReadingsOfOneMinuteMetTwiceAreAveraged)
{
    // 08:00:05 and 08:00:20 belong to 08:00, 08:00:50 to 08:01.
    ASSERT_EQ(read(header + "03/25/2015,08:00:05,3,1\n"
                            "03/25/2015,08:00:50,4,1\n"
                            "03/25/2015,08:00:20,5,1\n"),
              ReadResult::finished);
    // Here 4.0 is the mean of 3 and 5; in the next row it is a single reading.
    EXPECT_EQ(at(localTime(2015, 3, 25, 8, 0, 0), 0), 4.0);
    EXPECT_EQ(at(localTime(2015, 3, 25, 8, 1, 0), 0), 4.0);
}

// A later file's readings replace what an earlier file left in a cell, and
// are averaged among themselves only: whether each file met the row once or
// more, and whether its first reading there had every value.
TEST_F(CsvReaderTest, ALaterFileReplacesTheCellsItReadsAndAveragesOnlyItsOwnReadings)
{
    struct Case {
        const char* name;
        Interval interval;
        std::string first, second;  // the lines of each file
        // Expected T1 and T2 of the shared row after both files have been read.
        std::optional<double> t1, t2;
    };
    // In the fourth case T1 is the mean of 5 and 7, while T2 is 9 alone: the blank does not bring
    // the first file's 2 into the mean. In the fifth the second file has no T2 reading at all, so
    // the 2 stays. In the last, the line at 14:01 parts two runs at 14:00, which still average
    // together: 5 and 9 give 7, as do 6 and 8.
    const std::vector<Case> cases{
        {"each file once", Interval::none, "14:00:10,1,2\n", "14:00:10,5,6\n", 5.0, 6.0},
        {"the second file twice", Interval::none, "14:00:10,1,2\n", "14:00:10,5,6\n14:00:10,7,8\n", 6.0, 7.0},
        {"the first file twice", Interval::oneMinute, "14:00:10,1,2\n14:00:20,3,4\n", "14:00:10,5,6\n", 5.0, 6.0},
        {"the second file first without T2", Interval::none, "14:00:10,1,2\n", "14:00:10,5,\n14:00:10,7,9\n", 6.0, 9.0},
        {"the second file without T2", Interval::oneMinute, "14:00:10,1,2\n", "14:00:10,5,\n", 5.0, 2.0},
        {"separate runs of the second file", Interval::oneMinute, "14:00:10,1,2\n",
         "14:00:10,5,6\n14:01:10,0,0\n14:00:20,9,8\n", 7.0, 7.0},
    };
    // Puts the date in front of each line of a case. Each one, the last included, must end in a
    // newline, because the loop moves on to the character after the newline it finds.
    auto lines = [](const std::string& text) {
        std::string out = header;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find('\n', at);
            out += "03/25/2015," + text.substr(at, end + 1 - at);
            at = end + 1;
        }
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset once per case and not between the two reads, since the second file has to meet the
        // rows of the first.
        table = TimeSeriesTable{};
        settings.interval = c.interval;
        ASSERT_EQ(read(lines(c.first), "first.csv"), ReadResult::finished);
        ASSERT_EQ(read(lines(c.second), "second.csv"), ReadResult::finished);
        // Without an interval the row keeps the reading's own second, 14:00:10; with one minute it
        // is rounded down to 14:00:00.
        const TimeValue row = c.interval == Interval::none ? at1400(0, 10) : at1400(0);
        EXPECT_EQ(at(row, 0), c.t1);
        EXPECT_EQ(at(row, 1), c.t2);
    }
}

// Rows met twice, more of them than the reader keeps the times of, among
// rows met once: the end of the file then finds them by walking the table,
// with the same means, and leaves the others as they are.
TEST_F(CsvReaderTest, ManyRowsMetTwiceAreAveragedEveryOne)
{
    constexpr int rows = 20000;
    settings.interval = Interval::tenSeconds;
    std::string content = header;
    for (int r = 0; r < rows; ++r) {
        // 20000 rows of ten seconds cover more than two days, so month, day and hour are taken
        // from the instant instead of being counted up in the text.
        const TimeValue t = at1400() + 10 * r;
        const DateTimeFields f = localFields(t);
        auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
        const std::string stamp = two(f.month) + "/" + two(f.day) + "/" + std::to_string(f.year) + "," + two(f.hour) +
                                  ":" + two(f.minute) + ":";
        // The readings lie one and two seconds after a multiple of ten. Both round down to the
        // same row, and neither can carry the seconds past 59.
        content += stamp + two(f.second + 1) + "," + std::to_string(r) + ",1\n";
        // Each seventh row gets one reading and the others two, so rows that need averaging lie
        // among rows that must be left alone.
        if (r % 7 != 0)
            content += stamp + two(f.second + 2) + "," + std::to_string(r + 1) + ",\n";
    }
    ASSERT_EQ(read(content), ReadResult::finished);
    ASSERT_EQ(table.rowCount(), std::size_t{rows});
    int r = 0;
    // The loop asserts instead of expecting, so a fault common to many rows stops at the first of
    // them and does not print thousands of failures.
    for (const DataRow& row : std::as_const(table)) {
        ASSERT_EQ(row.time, at1400() + 10 * r);
        // For r = 8 the readings 8 and 9 give 8.5, which a double holds exactly. The blank T2 of
        // the second reading leaves the 1 of the first untouched.
        ASSERT_EQ(row.value(0), r % 7 == 0 ? r : r + 0.5) << r;
        ASSERT_EQ(row.value(1), 1.0) << r;
        ++r;
    }
}

TEST_F(CsvReaderTest, SecondFileFillsItsOwnColumnsOfTheSameRows)
{
    // Both labels are set beforehand; otherwise the first file would make A the whole template and
    // B would have no column to go to.
    table.labels = {"A", "B"};
    ASSERT_EQ(read("Date,Time,A\n03/25/2015,14:00:10,1\n03/25/2015,14:00:50,3\n", "a.csv"), ReadResult::finished);
    ASSERT_EQ(read("Date,Time,B\n03/25/2015,14:00:40,2\n03/25/2015,14:01:20,4\n", "b.csv"), ReadResult::finished);
    EXPECT_EQ(times(), (std::vector<TimeValue>{at1400(0), at1400(1)}));
    // Column A has the single reading of 14:00:50, rounded up to 14:01. Column B reaches the same
    // 3.0 as the mean of 2 and 4, from 14:00:40 and 14:01:20, while the row at 14:00 stays without
    // a B.
    EXPECT_EQ(at(at1400(1), 0), 3.0);
    EXPECT_EQ(at(at1400(1), 1), 3.0);
    EXPECT_FALSE(at(at1400(0), 1));
}

TEST_F(CsvReaderTest, SnapsEveryInterval)
{
    struct Case {
        Interval interval;
        int minute, second;
        int snappedMinute, snappedSecond;
    };
    using I = Interval;
    // Times go to the nearest multiple of the interval, and a time exactly halfway goes up. With
    // five minutes 14:02:29 becomes 14:00:00 and 14:02:30 becomes 14:05:00. Interval::none leaves
    // the time as it is.
    const std::vector<Case> cases{
        {I::none, 2, 29, 2, 29},          {I::tenSeconds, 0, 4, 0, 0},       {I::tenSeconds, 0, 5, 0, 10},
        {I::oneMinute, 0, 30, 1, 0},      {I::twoMinutes, 0, 59, 0, 0},      {I::twoMinutes, 1, 0, 2, 0},
        {I::fiveMinutes, 2, 29, 0, 0},    {I::fiveMinutes, 2, 30, 5, 0},     {I::tenMinutes, 5, 0, 10, 0},
        {I::fifteenMinutes, 7, 29, 0, 0}, {I::fifteenMinutes, 7, 30, 15, 0},
    };
    for (const auto& c : cases) {
        table = TimeSeriesTable{};
        settings.interval = c.interval;
        std::string time = (c.minute < 10 ? "14:0" : "14:") + std::to_string(c.minute) + (c.second < 10 ? ":0" : ":") +
                           std::to_string(c.second);
        ASSERT_EQ(read(header + "03/25/2015," + time + ",1,2\n"), ReadResult::finished);
        EXPECT_EQ(times(), (std::vector<TimeValue>{at1400(c.snappedMinute, c.snappedSecond)}))
            << info(c.interval).name << " " << time;
    }
}

TEST_F(CsvReaderTest, ValueFieldsTextFieldsBlanksAndNumbers)
{
    struct Case {
        std::string values;
        std::optional<double> t1, t2;
        bool mismatch;
        // Number of blanks the summary must report for the line: fields that are empty or hold
        // just spaces. Text that is no number is absent too, but is not counted as blank, and
        // neither is a field the line does not have.
        int blanks;
    };
    // Fields keep their places whatever they hold: in "ON,,3" the 3 does not slide into the blank
    // T2. A mismatch is reported for the line that ends before the last label, not for the one
    // that runs past it. The degree sign's literal is split before the C because a hexadecimal
    // escape would otherwise take that letter in as another digit.
    const std::vector<Case> cases{
        {"1.5,2.5", 1.5, 2.5, false, 0},
        {"ON,2.0", std::nullopt, 2.0, false, 0},  // text is absent and moves nothing
        {"1.5,2.5,9.9", 1.5, 2.5, false, 0},      // fields past the last label are not read
        {"1.5,", 1.5, std::nullopt, false, 1},
        {"#N/A, 7", std::nullopt, 7.0, false, 0},
        {"N/A,7", std::nullopt, 7.0, false, 0},
        {"1.#QNAN,NAN", std::nullopt, std::nullopt, false, 0},
        {"\"23.5\",\" 2 \"", 23.5, 2.0, false, 0},  // quoted numbers are numbers
        {"13.1 \xC2\xB0"
         "C,56%",
         13.1, 56.0, false, 0},  // a unit after the number
        {"1.5e3,-2", 1500.0, -2.0, false, 0},
        {",2", std::nullopt, 2.0, false, 1},
        {" ,2", std::nullopt, 2.0, false, 1},
        {"1", 1.0, std::nullopt, true, 0},
        {"ON,,3", std::nullopt, std::nullopt, false, 1},
        {"1,ON", 1.0, std::nullopt, false, 0},
        {"\xE9,2", std::nullopt, 2.0, false, 0},
        {"1.2.3,12-34", std::nullopt, std::nullopt, false, 0},
    };
    for (const auto& c : cases) {
        table = TimeSeriesTable{};
        log = MemoryLog{};
        ASSERT_EQ(read(header + "03/25/2015,14:00:00," + c.values + "\n"), ReadResult::finished) << c.values;
        EXPECT_EQ(at(at1400(), 0), c.t1) << c.values;
        EXPECT_EQ(at(at1400(), 1), c.t2) << c.values;
        EXPECT_EQ(logged("!!!!! ERROR reading data- column mismatch !!!!!"), c.mismatch) << c.values;
        // The line counts as read in every case, even when it is too short or yields no value at
        // all.
        EXPECT_TRUE(logged("Done with file, read 1 lines, found " + std::to_string(c.blanks) + " blanks")) << c.values;
    }
}

TEST_F(CsvReaderTest, SemicolonAndTabDelimitedLines)
{
    // The label row uses commas and the data line semicolons, so the two must be split
    // independently of each other.
    ASSERT_EQ(read("Date,Time,T1,T2\n03/25/2015;14:00:00;1;2\n"), ReadResult::finished);
    EXPECT_EQ(at(at1400(), 1), 2.0);
    table = TimeSeriesTable{};
    ASSERT_EQ(read("Date\tTime\tT1\tT2\n03/25/2015\t14:00:00\t1\t2\n"), ReadResult::finished);
    EXPECT_EQ(at(at1400(), 0), 1.0);
}

TEST_F(CsvReaderTest, LinesWithoutReadingsAreReadPastAndCounted)
{
    ASSERT_EQ(read(header + minuteLines(0, 10) +
                   "03/25/2015,14:10:00,1,data\n"  // a marker word in a line with a timestamp: data
                   "Note: 03/25/2015,14:02:00,1,2\n"
                   "logger clock set 03/25/2015\n"  // no delimiter
                   "03/25/1989,14:04:00,1,2\n"      // before 1990
                   "03/25/2015,LABEL,1,2\n"
                   "\n" +
                   minuteLines(11, 10)),
              ReadResult::finished);
    EXPECT_EQ(table.rowCount(), 21u);
    EXPECT_EQ(at(at1400(10), 0), 1.0);
    EXPECT_FALSE(at(at1400(10), 1));
    EXPECT_TRUE(logged("Done with file, read 21 lines, found 0 blanks"));
    EXPECT_EQ(report.readPast.marked, 2u);
    EXPECT_EQ(report.readPast.noDelimiter, 1u);
    EXPECT_EQ(report.readPast.beforeEarliestYear, 1u);
    EXPECT_EQ(report.readPast.blank, 1u);
    EXPECT_TRUE(logged("Read past 5 lines, none of their fields taken: 2 notes or status lines, 1 without a delimiter, "
                       "1 dated before 1990, 1 blank."));
    const auto readPast = std::find_if(report.messages.begin(), report.messages.end(),
                                       [](const LogLine& line) { return line.text.starts_with("Read past "); });
    ASSERT_NE(readPast, report.messages.end());
    EXPECT_EQ(readPast->severity, Severity::warning) << "a line dated before 1990 may have held readings";
}

TEST_F(CsvReaderTest, AShortLineWhoseTimestampReadsIsData)
{
    // Single-digit fields, a year of two digits and a time without seconds all still read as a
    // timestamp: 15 becomes 2015 and the seconds become 0.
    ASSERT_EQ(read("Date,Time,T1\n" + std::string("3/25/15,1:02,1\n3/25/15,1:03,2\n3/25/15,1:04,3\n")),
              ReadResult::finished);
    EXPECT_EQ(times(), (std::vector<TimeValue>{localTime(2015, 3, 25, 1, 2, 0), localTime(2015, 3, 25, 1, 3, 0),
                                               localTime(2015, 3, 25, 1, 4, 0)}));
}

TEST_F(CsvReaderTest, LinesThatCannotBeReadAreQuotedAndTheReadGoesOn)
{
    ASSERT_EQ(read(header + minuteLines(0, 20) +
                   "03/25/2015,25:00:00,1,2\n"  // no such hour
                   "02/30/2015,14:01:00,1,2\n"  // no such day
                   "logger restarted, 03/25/2015\n" +
                   minuteLines(20, 20)),
              ReadResult::finished);
    EXPECT_EQ(table.rowCount(), 40u);
    // The line shows 23 characters; the length of 24 in the message includes its line end.
    EXPECT_TRUE(logged("Error processing line- line skipped- line length 24"));
    EXPECT_TRUE(logged("03/25/2015,25:00:00,1,2"));
    EXPECT_TRUE(logged("02/30/2015,14:01:00,1,2"));
    EXPECT_TRUE(logged("Line without a readable date and time, read past:"));
    EXPECT_TRUE(logged("logger restarted, 03/25/2015"));
    // The two lines with an hour 25 and a 30 February have the shape of a timestamp but name no
    // real time. The restart note has no timestamp where one belongs, so it is counted apart as
    // unreadable.
    EXPECT_EQ(report.readPast.invalidTime, 2u);
    EXPECT_EQ(report.readPast.unreadable, 1u);
    // Lines that had to be skipped deserve a warning, but error severity is kept out of a read
    // that finishes.
    EXPECT_TRUE(log.has(Severity::warning));
    EXPECT_FALSE(log.has(Severity::error));
}

TEST_F(CsvReaderTest, EndOfDayIsTheNextMidnight)
{
    settings.interval = Interval::none;
    // Hour 24 is accepted, unlike hour 25 in the test above. On the last day of December it
    // carries the day, the month and the year forward.
    ASSERT_EQ(read(header + "12/31/2015,24:00:00,1,2\n"), ReadResult::finished);
    EXPECT_EQ(times(), (std::vector<TimeValue>{localTime(2016, 1, 1, 0, 0, 0)}));
}

TEST_F(CsvReaderTest, ATimestampWithAZoneIsPlacedAtItsTrueInstant)
{
    // Set without a scope object; SetUp puts UTC back before the next test.
    test::ZoneScope::use("Europe/Berlin");
    settings.interval = Interval::none;
    ASSERT_EQ(read("Date,T1,T2\n2020-01-02T03:04:05Z,1,2\n2020-01-02T03:05:05+01:00,3,4\n"
                   "2020-01-02T25:04:05+05:00,1,2\n2020-01-02T03:06:05Z,5,6\n"),
              ReadResult::finished);
    // 03:04:05 UTC is 04:04:05 in Berlin in winter; 03:05:05+01:00 is 03:05:05 there.
    EXPECT_EQ(times(), (std::vector<TimeValue>{localTime(2020, 1, 2, 3, 5, 5), localTime(2020, 1, 2, 4, 4, 5),
                                               localTime(2020, 1, 2, 4, 6, 5)}));
    // An hour of 25 is refused here as well. The offset is not used to turn it into some other
    // valid instant.
    EXPECT_TRUE(logged("2020-01-02T25:04:05+05:00,1,2"));
    EXPECT_TRUE(logged("  timestamp: column 1, pattern YYYY-MM-DDThh:mm:ssZ, zone in each timestamp"));
}

TEST_F(CsvReaderTest, EvaluationWindowKeepsBothEnds)
{
    // Three of the five times on each day lie within 07:00 to 18:00, and the ones a second outside
    // are dropped. Without an interval, 06:59:59 and 07:00:00 keep separate rows; rounding to
    // minutes would merge them and hide the edge.
    settings.bracketEnabled = true;
    settings.interval = Interval::none;
    std::string content = header;
    for (const char* day : {"03/25/2015", "03/26/2015"})
        for (const char* time : {"06:59:59", "07:00:00", "12:00:00", "18:00:00", "18:00:01"})
            content += std::string(day) + "," + time + ",1,2\n";
    ASSERT_EQ(read(content), ReadResult::finished);
    EXPECT_EQ(times(), (std::vector<TimeValue>{localTime(2015, 3, 25, 7, 0, 0), localTime(2015, 3, 25, 12, 0, 0),
                                               localTime(2015, 3, 25, 18, 0, 0), localTime(2015, 3, 26, 7, 0, 0),
                                               localTime(2015, 3, 26, 12, 0, 0), localTime(2015, 3, 26, 18, 0, 0)}));
}

TEST_F(CsvReaderTest, BackwardStepWithinAMinuteMovesTenSecondsBack)
{
    settings.interval = Interval::none;
    struct Case {
        std::string previous, current;
        TimeValue expected;
    };
    // A step back of 20 seconds is taken for a clock correction and the line moves ten seconds
    // before the time it shows, from 10:00:30 to 10:00:20. Steps of a full minute and of five
    // seconds leave the line where it is.
    const std::vector<Case> cases{
        {"10:00:50", "10:00:30", localTime(2015, 3, 25, 10, 0, 20)},
        {"10:01:00", "10:00:00", localTime(2015, 3, 25, 10, 0, 0)},
        {"10:00:05", "10:00:00", localTime(2015, 3, 25, 10, 0, 0)},
    };
    for (const auto& c : cases) {
        table = TimeSeriesTable{};
        ASSERT_EQ(read(header + "03/25/2015," + c.previous + ",1,2\n03/25/2015," + c.current + ",3,4\n"),
                  ReadResult::finished);
        EXPECT_EQ(at(c.expected, 0), 3.0) << c.previous << " " << c.current;
    }
}

TEST_F(CsvReaderTest, BackwardStepOverMidnightStaysOnThePreviousDay)
{
    settings.interval = Interval::none;
    ASSERT_EQ(read(header + "03/26/2015,00:00:50,1,2\n03/26/2015,00:00:05,3,4\n"), ReadResult::finished);
    // The 45-second step moves 00:00:05 ten seconds back, which crosses midnight. The date has to
    // follow to the 25th, or the reading would land almost a day late.
    EXPECT_EQ(at(localTime(2015, 3, 25, 23, 59, 55), 0), 3.0);
}

TEST_F(CsvReaderTest, AClockSetBackIsNotedOnce)
{
    settings.interval = Interval::none;
    struct Case {
        std::string lines;
        std::string note;
    };
    const std::vector<Case> cases{
        {"03/25/2015,08:00:00,1,0\n03/25/2015,08:01:00,2,0\n03/25/2015,07:00:00,3,0\n03/25/2015,07:01:00,4,0\n",
         "The file's times step back once, from 25/03/2015 08:01:00 to 25/03/2015 07:00:00; each line keeps its "
         "own time."},
        {"03/25/2015,08:00:00,1,0\n03/25/2015,07:00:00,2,0\n03/25/2015,09:00:00,3,0\n03/25/2015,08:30:00,4,0\n"
         "03/25/2015,10:00:00,5,0\n03/25/2015,10:01:00,6,0\n03/25/2015,10:02:00,7,0\n03/25/2015,10:03:00,8,0\n"
         "03/25/2015,10:04:00,9,0\n03/25/2015,10:05:00,10,0\n03/25/2015,10:06:00,11,0\n",
         "The file's times step back 2 times, the first from 25/03/2015 08:00:00 to 25/03/2015 07:00:00; each line "
         "keeps its own time."},
        // Within a minute is no clock being set.
        {"03/25/2015,08:00:50,1,0\n03/25/2015,08:00:10,2,0\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        table = TimeSeriesTable{};
        log = MemoryLog{};
        ASSERT_EQ(read(header + c.lines), ReadResult::finished);
        const long notes = std::count_if(log.lines.begin(), log.lines.end(), [](const std::string& line) {
            return line.find("step back") != std::string::npos;
        });
        EXPECT_EQ(notes, c.note.empty() ? 0 : 1);
        if (!c.note.empty()) {
            EXPECT_TRUE(logged(c.note));
        }
    }
}

TEST_F(CsvReaderTest, ANewestFirstFileKeepsEveryLinesOwnTime)
{
    settings.interval = Interval::none;
    // Each line is 15 seconds earlier than the one before. In a file read as oldest first, such
    // steps would count as corrections and put 14:00:30 at 14:00:20.
    ASSERT_EQ(read(header + "03/25/2015,14:00:45,4,2\n03/25/2015,14:00:30,3,2\n"
                            "03/25/2015,14:00:15,2,2\n03/25/2015,14:00:00,1,2\n"),
              ReadResult::finished);
    EXPECT_EQ(times(), (std::vector<TimeValue>{at1400(0, 0), at1400(0, 15), at1400(0, 30), at1400(0, 45)}));
    EXPECT_EQ(at(at1400(0, 30), 0), 3.0);
    EXPECT_TRUE(logged("The file's times run newest first; every line keeps its own time."));
}

TEST_F(CsvReaderTest, AFileInNoOrderOfTimeKeepsEveryLinesOwnTime)
{
    // Steps back of 11 s and more past the minute would each move a line of a
    // file read in order 10 s back; here no step says anything of the clock.
    // The lines change their day nearly every time, over three days.
    settings.interval = Interval::none;
    // The seconds are all different and double as the T1 values, so a line stored under another
    // line's time shows up at once.
    const std::vector<int> seconds{40, 5, 52, 17, 29, 3, 45, 21, 58, 11, 34, 0};
    const std::vector<int> days{26, 25, 27, 26, 25, 27, 25, 26, 27, 25, 27, 26};
    std::string lines;
    std::vector<TimeValue> expected;
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        const int day = days[i];
        const int s = seconds[i];
        lines += "03/" + std::to_string(day) + "/2015,14:00:" + (s < 10 ? "0" : "") + std::to_string(s) + "," +
                 std::to_string(s) + ",0\n";
        // Collected in file order, parallel to the seconds, for the value check after the read.
        expected.push_back(localTime(2015, 3, day, 14, 0, s));
    }
    ASSERT_EQ(read(header + lines), ReadResult::finished);
    for (std::size_t i = 0; i < seconds.size(); ++i)
        EXPECT_EQ(at(expected[i], 0), static_cast<double>(seconds[i])) << i;
    // Sorted just now because the value check above pairs entry i with line i, whereas times()
    // returns the rows in ascending order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(times(), expected);
    EXPECT_TRUE(logged("The file's lines are in no order of time; every line keeps its own time."));
    // Each day is named once, when first met.
    for (const char* day : {"Wednesday, March 25, 2015", "Thursday, March 26, 2015", "Friday, March 27, 2015"})
        EXPECT_EQ(count(std::string("Starting day ") + day), 1) << day;
}

// Readings at the given wall-clock times (minutes into the day, as a logger
// writes them, which may repeat), T1 = 1, 2, ... in file order.
std::string wallClockLines(const std::string& date, const std::vector<int>& minutesIntoDay)
{
    std::string text;
    // Numbers the readings from 1 in file order, so a value tells which line it came from even
    // when the wall-clock time is repeated.
    int value = 0;
    for (int m : minutesIntoDay) {
        char line[64];
        // Minute 165 is written as 02:45. The minutes must stay below 1440, as the date does not
        // advance.
        std::snprintf(line, sizeof line, "%s,%02d:%02d:00,%d,0\n", date.c_str(), m / 60, m % 60, ++value);
        text += line;
    }
    return text;
}

std::vector<int> quarterHours(int fromMinute, int toMinute)
{
    std::vector<int> minutes;
    // Both ends are included: from 60 to 165 gives eight times, 01:00 to 02:45.
    for (int m = fromMinute; m <= toMinute; m += 15)
        minutes.push_back(m);
    return minutes;
}

// The hour the clocks repeat in autumn: the logger's wall clock runs 01:00 to
// 02:45, steps back to 02:00 and runs on to 03:45. Every reading keeps its
// own row, in the order taken, the later pass an hour after the earlier. The
// logger's clock may be the machine's, or another zone's named as its clock.
TEST_F(CsvReaderTest, TheHourRepeatedInAutumnKeepsEveryReading)
{
    struct Case {
        const char* zone;
        const char* loggerZone;  // null: the machine's
        std::string date;
        int repeatedHour;
        std::string firstLater;  // as the log shows it, in the machine's local time
    };
    const Case cases[] = {
        {"Europe/Berlin", nullptr, "10/27/2024", 2, "27/10/2024 02:00:00"},
        {"America/New_York", nullptr, "11/03/2024", 1, "03/11/2024 01:00:00"},
        {"Europe/Berlin", "America/New_York", "11/03/2024", 1, "03/11/2024 07:00:00"},
        {"UTC", "Europe/Berlin", "10/27/2024", 2, "27/10/2024 01:00:00"},
    };
    // 11/03/2024 reads as well as 11 March: the user names the format, as the order decides nothing here.
    dateFormatNamed = true;
    for (const Case& c : cases) {
        test::ZoneScope zone(c.zone);
        clock = c.loggerZone ? ClockCorrection::wallClockOf(lookUpZone(c.loggerZone).zone) : ClockCorrection();
        ASSERT_EQ(clock.kind(), c.loggerZone ? ClockCorrectionKind::zone : ClockCorrectionKind::none);
        for (Interval interval : {Interval::none, Interval::fifteenMinutes}) {
            table = TimeSeriesTable{};
            log = MemoryLog{};
            settings.interval = interval;
            const int h = c.repeatedHour * 60;
            std::vector<int> minutes = quarterHours(h - 60, h + 45);
            for (int m : quarterHours(h, h + 105))
                minutes.push_back(m);
            ASSERT_EQ(minutes.size(), 16u);
            ASSERT_EQ(read(header + wallClockLines(c.date, minutes)), ReadResult::finished);
            ASSERT_EQ(table.rowCount(), 16u) << c.zone;
            // Rows are 15 minutes apart and hold the readings in file order.
            const std::vector<TimeValue> rows = times();
            for (std::size_t i = 0; i < rows.size(); ++i) {
                EXPECT_EQ(rows[i], rows[0] + static_cast<TimeValue>(i) * 900) << c.zone << " row " << i;
                EXPECT_EQ(at(rows[i], 0), static_cast<double>(i + 1)) << c.zone << " row " << i;
            }
            EXPECT_TRUE(logged("4 readings in the hour repeated when the clocks went back (from " + c.firstLater +
                               " on) were taken as the later of its two instants."))
                << c.zone;
            EXPECT_FALSE(log.has(Severity::warning)) << c.zone;
        }
    }
}

// Lines an hour apart step back by nothing into the repeated hour: the line
// that repeats the time before it at the pace of the lines before is the
// later instant; a line written twice at another pace shares its row.
TEST_F(CsvReaderTest, HourlyLinesThatRepeatTheRepeatedHourKeepBothReadings)
{
    test::ZoneScope zone("Europe/Berlin");
    settings.interval = Interval::none;
    dateFormatNamed = true;
    struct Case {
        const char* what;
        std::vector<int> minutes;
        std::size_t rows;
        bool later;
    };
    const std::vector<Case> cases{
        {"hourly, 02:00 twice", {0, 60, 120, 120, 180, 240}, 6, true},
        {"hourly from the repeated hour's start: no pace to keep", {120, 120, 180}, 2, false},
        {"half-hourly, 02:00 written twice", {60, 90, 120, 120, 150}, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        table = TimeSeriesTable{};
        log = MemoryLog{};
        ASSERT_EQ(read(header + wallClockLines("10/27/2024", c.minutes)), ReadResult::finished);
        EXPECT_EQ(table.rowCount(), c.rows);
        EXPECT_EQ(logged("1 reading in the hour repeated when the clocks went back (from 27/10/2024 02:00:00 on) was "
                         "taken as the later of its two instants."),
                  c.later);
        if (c.later) {
            const std::vector<TimeValue> rows = times();
            for (std::size_t i = 1; i < rows.size(); ++i)
                EXPECT_EQ(rows[i] - rows[i - 1], 3600) << "row " << i;
        }
    }
}

// A timestamp that names its zone or offset is its own instant: no line of
// it is taken for the other pass of a repeated hour, whatever the order.
TEST_F(CsvReaderTest, TimestampsWithAZoneAreNeverMovedIntoTheRepeatedHour)
{
    test::ZoneScope zone("Europe/Berlin");
    settings.interval = Interval::none;
    // Minutes after 00:00Z on 27 October 2024, when Berlin's clocks show
    // 02:00 to 03:00 twice (00:00Z to 02:00Z); T is the minute.
    const std::vector<int> minutes{0, 15, 30, 45, 225, 240};
    // Stands for 00:00Z, not for midnight in Berlin, so 60 * m seconds can be added to it without
    // regard to the clock change.
    const TimeValue midnight = wallClockSeconds(2024, 10, 27, 0, 0, 0);
    auto zulu = [](int m) {
        char text[32];
        std::snprintf(text, sizeof text, "2024-10-27T%02d:%02d:00Z", m / 60, m % 60);
        return std::string(text);
    };
    auto withOffset = [](int m) {  // Berlin's wall clock and its offset
        // Berlin goes back at 01:00Z, which is minute 60. Minute 45 becomes 02:45+02:00 and minute
        // 225 becomes 04:45+01:00.
        const int offset = m < 60 ? 2 : 1;
        const int wall = m + 60 * offset;
        char text[40];
        std::snprintf(text, sizeof text, "2024-10-27T%02d:%02d:00+0%d:00", wall / 60, wall % 60, offset);
        return std::string(text);
    };
    struct Case {
        const char* what;
        std::function<std::string(int)> stamp;
        bool newestFirst;
    };
    const Case cases[] = {
        {"Z, newest first", zulu, true},
        {"offsets, newest first", withOffset, true},
        {"offsets, oldest first", withOffset, false},
    };
    for (const Case& c : cases) {
        table = TimeSeriesTable{};
        log = MemoryLog{};
        // Works on a copy, because the ascending list is needed again to build the expected rows.
        std::vector<int> order = minutes;
        if (c.newestFirst)
            std::reverse(order.begin(), order.end());
        std::string content = "Time,T\n";
        for (int m : order)
            content += c.stamp(m) + "," + std::to_string(m) + "\n";
        ASSERT_EQ(read(content), ReadResult::finished) << c.what;
        std::vector<TimeValue> expected;
        for (int m : minutes) {
            expected.push_back(midnight + 60 * m);
            EXPECT_EQ(at(midnight + 60 * m, 0), static_cast<double>(m)) << c.what;
        }
        EXPECT_EQ(times(), expected) << c.what;
        // Searched by fragment in each line, since the message would contain a count and a time
        // that are not known here.
        for (const std::string& line : log.lines)
            EXPECT_EQ(line.find("in the hour repeated"), std::string::npos) << c.what << ": " << line;
    }
}

TEST_F(CsvReaderTest, AStepBackOfSecondsIntoTheRepeatedHourIsTheClocksGoingBackNotACorrection)
{
    test::ZoneScope zone("Europe/Berlin");
    settings.interval = Interval::none;
    // 02:59:50 CEST, then 02:00:00 CET: ten seconds later, not a step back.
    ASSERT_EQ(read(header + "10/27/2024,02:59:40,1,0\n10/27/2024,02:59:50,2,0\n10/27/2024,02:00:00,3,0\n"
                            "10/27/2024,02:00:30,4,0\n10/27/2024,02:00:10,5,0\n10/27/2024,03:00:00,6,0\n"),
              ReadResult::finished);
    // 02:59:50 occurs twice that night, and the expectations take this call to mean the earlier
    // one. The times after the change are reached by adding seconds, as 02:00:00 by itself would
    // not say which pass is meant.
    const TimeValue cestEnd = localTime(2024, 10, 27, 2, 59, 50);
    // 02:00:10 after 02:00:30 is a clock correction within the later pass:
    // moved ten seconds back, onto 02:00:00 CET.
    EXPECT_EQ(times(), (std::vector<TimeValue>{cestEnd - 10, cestEnd, cestEnd + 10, cestEnd + 40, cestEnd + 3610}));
    // Lines three and five share the row ten seconds after the last summer reading, so six lines
    // leave five rows.
    EXPECT_EQ(at(cestEnd + 10, 0), (3.0 + 5.0) / 2);
    EXPECT_EQ(at(cestEnd + 40, 0), 4.0);
    EXPECT_EQ(at(cestEnd + 3610, 0), 6.0);
}

TEST_F(CsvReaderTest, OutsideTheRepeatedHourAStepBackKeepsItsTime)
{
    test::ZoneScope zone("Europe/Berlin");
    settings.interval = Interval::none;
    // A step back of thirty minutes on an ordinary day, and one of five
    // minutes inside the repeated hour (far less than the hour): each line
    // keeps the time it shows.
    ASSERT_EQ(read(header + "10/26/2024,02:40:00,1,0\n10/26/2024,02:10:00,2,0\n"
                            "10/27/2024,02:40:00,3,0\n10/27/2024,02:35:00,4,0\n"),
              ReadResult::finished);
    // Both readings of 27 October belong to one pass, which puts 02:35 five minutes before 02:40.
    // Taken as the later pass, it would stand 55 minutes after it.
    EXPECT_EQ(times(), (std::vector<TimeValue>{localTime(2024, 10, 26, 2, 10, 0), localTime(2024, 10, 26, 2, 40, 0),
                                               localTime(2024, 10, 27, 2, 35, 0), localTime(2024, 10, 27, 2, 40, 0)}));
    EXPECT_FALSE(logged("in the hour repeated"));
}

TEST_F(CsvReaderTest, ANewestFirstFileThroughTheRepeatedHourKeepsEveryReading)
{
    test::ZoneScope zone("Europe/Berlin");
    settings.interval = Interval::none;
    // The same 16 wall-clock times as in the oldest-first test above. They are reversed before the
    // lines are written, so value 1 goes to the newest reading.
    std::vector<int> minutes = quarterHours(60, 165);
    for (int m : quarterHours(120, 225))
        minutes.push_back(m);
    std::reverse(minutes.begin(), minutes.end());
    ASSERT_EQ(read(header + wallClockLines("10/27/2024", minutes)), ReadResult::finished);
    ASSERT_EQ(table.rowCount(), 16u);
    const std::vector<TimeValue> rows = times();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i], rows[0] + static_cast<TimeValue>(i) * 900) << "row " << i;
        // The first row is the oldest and comes from the last line, so it holds 16 and the newest
        // row holds 1.
        EXPECT_EQ(at(rows[i], 0), static_cast<double>(16 - i)) << "row " << i;
    }
}

TEST_F(CsvReaderTest, ReadingsInTheSkippedSpringHourArePlacedAsTheSystemPutsThemAndReported)
{
    test::ZoneScope zone("Europe/Berlin");
    settings.interval = Interval::none;
    // The minutes stand for 01:45, 02:00, 02:15, 02:30 and 03:00. The middle three do not exist
    // that night and each land an hour later.
    ASSERT_EQ(read(header + wallClockLines("03/31/2024", {105, 120, 135, 150, 180})), ReadResult::finished);
    // 02:00 is read as 03:00 CEST and shares its row with the reading of 03:00.
    EXPECT_EQ(times(), (std::vector<TimeValue>{localTime(2024, 3, 31, 1, 45, 0), localTime(2024, 3, 31, 3, 0, 0),
                                               localTime(2024, 3, 31, 3, 15, 0), localTime(2024, 3, 31, 3, 30, 0)}));
    // Reading 2, shown as 02:00, and reading 5, at 03:00, meet in one row and give 3.5, so five
    // lines leave four rows.
    EXPECT_EQ(at(localTime(2024, 3, 31, 3, 0, 0), 0), (2.0 + 5.0) / 2);
    const std::string warning = "3 readings are dated in the hour skipped when the clocks went forward; each was "
                                "placed where the system's local time puts it (the first, 31/03/2024 02:00:00, at "
                                "31/03/2024 03:00:00).";
    ASSERT_TRUE(logged(warning));
    // Severities run parallel to the log lines, so the position of the text gives its severity.
    // The assertion above guarantees that the search finds it.
    EXPECT_EQ(log.severities[static_cast<std::size_t>(std::find(log.lines.begin(), log.lines.end(), warning) -
                                                      log.lines.begin())],
              Severity::warning);
}

TEST_F(CsvReaderTest, WithoutAnIntervalReadingsThatShareASecondAreReducedAndCounted)
{
    settings.interval = Interval::none;
    // Fractions of a second are cut off, not rounded: 04.6 stays with 04.1 in second 4 and their
    // mean is 2, while 05.1 has second 5 to itself.
    ASSERT_EQ(read("Time,T1\n2015-03-25 14:00:04.1,1\n2015-03-25 14:00:04.6,3\n2015-03-25 14:00:05.1,7\n"),
              ReadResult::finished);
    EXPECT_EQ(at(at1400(0, 4), 0), 2.0);
    EXPECT_EQ(at(at1400(0, 5), 0), 7.0);
    EXPECT_TRUE(logged("1 reading shared the second of the line before; each second's readings were averaged."));
}

TEST_F(CsvReaderTest, FormatSearchLeavesTheFoundFormatSelected)
{
    ASSERT_EQ(read(header + "20150325-14:00:00,1,2\n20150325-14:01:00,3,4\n"), ReadResult::finished);
    EXPECT_EQ(report.formatFound, DateFormat::compactColons);
    // Both data lines are in the same unselected format, yet the search is announced once, not for
    // each line.
    EXPECT_EQ(count("Error- could not read date using specified format. Searching formats..."), 1);
    for (int type : {1, 3, 4, 5, 6})
        EXPECT_TRUE(logged("NOTE- Type " + std::to_string(type) + " does not match the format in the file.")) << type;
    // The format that was found must not appear among those reported as not matching.
    EXPECT_FALSE(logged("NOTE- Type 2 does not match the format in the file."));
    EXPECT_TRUE(logged("NOTE- find matching time format in format # 7"));
    EXPECT_EQ(table.rowCount(), 2u);
}

TEST_F(CsvReaderTest, AFileWithoutReadableTimestampsIsRefusedWithTheReason)
{
    ASSERT_EQ(read(header + "garbage-line,with,1,2\n"), ReadResult::failed);
    // A search backwards from position 0 can match nowhere but at the start, so this tests the
    // beginning of the message and leaves the advice after it open.
    EXPECT_EQ(log.lines.back().rfind("Error reading input data file: no column reads as a timestamp", 0), 0u)
        << log.lines.back();
    EXPECT_EQ(log.selected, static_cast<int>(log.lines.size()) - 1);
    EXPECT_FALSE(report.formatFound) << "the selected format stays";
}

TEST_F(CsvReaderTest, StartingDayForEachNewDayAndWriteStartDate)
{
    // The first line falls one minute before midnight and the other two on the next day, so the
    // day changes in mid-file and has a second line that must not announce it again.
    ASSERT_EQ(read(header + "03/25/2015,23:59:00,1,2\n03/26/2015,00:01:00,1,2\n03/26/2015,00:02:00,1,2\n"),
              ReadResult::finished);
    EXPECT_EQ(count("Starting day Wednesday, March 25, 2015"), 1);
    EXPECT_EQ(count("Starting day Thursday, March 26, 2015"), 1);
    // The report keeps the full time of the first reading, not the midnight of its day.
    EXPECT_EQ(report.firstDay, localTime(2015, 3, 25, 23, 59, 0));
    EXPECT_TRUE(logged("First time read (D/M/Y): 25/03/2015 23:59:00"));
    EXPECT_TRUE(logged("Last time read (D/M/Y): 26/03/2015 00:02:00"));
    EXPECT_TRUE(logged("Database contains 3 lines of data."));
}

TEST_F(CsvReaderTest, StopRequestKeepsTheRowsAlignedAndEndsWithTheSummary)
{
    // Far more than one block of lines, one row each.
    std::string content = header;
    // 100000 seconds are over 27 hours, so the day in the text advances once and the hour wraps at
    // 24. Each line has a second of its own, which makes rows and lines equal in number.
    for (int second = 0; second < 100000; ++second) {
        char line[64];
        std::snprintf(line, sizeof line, "03/%02d/2015,%02d:%02d:%02d,1,2\n", 1 + second / 86400, second / 3600 % 24,
                      second / 60 % 60, second % 60);
        content += line;
    }
    settings.interval = Interval::none;
    std::stop_source stop;
    control.stop = stop.get_token();
    std::vector<ReadProgress> told;
    // Asks for the stop at the first progress report. Exactly one report is expected, so none may
    // follow the request.
    control.progress = [&](const ReadProgress& p) {
        told.push_back(p);
        stop.request_stop();
    };
    ASSERT_EQ(read(content), ReadResult::stopped);
    ASSERT_EQ(told.size(), 1u);
    // The row count told with the progress is also the final one: what was in the table stays, and
    // nothing is added after the stop.
    EXPECT_EQ(told[0].rowsInTable, table.rowCount());
    EXPECT_GT(table.rowCount(), 0u);
    EXPECT_LT(table.rowCount(), 100000u);
    EXPECT_TRUE(logged("Done with file, read " + std::to_string(table.rowCount()) + " lines, found 0 blanks"));
}

TEST_F(CsvReaderTest, AStopAskedForWhileTheLastBlockIsAlignedStopsNothing)
{
    // One block (the file's head holds it all), and many blocks.
    for (int lines : {10, 100000}) {
        std::string content = header;
        for (int second = 0; second < lines; ++second) {
            char line[64];
            std::snprintf(line, sizeof line, "03/%02d/2015,%02d:%02d:%02d,1,2\n", 1 + second / 86400,
                          second / 3600 % 24, second / 60 % 60, second % 60);
            content += line;
        }
        // The outcome must not depend on the number of threads, so each file size is read with one
        // and with three.
        for (unsigned threads : {1u, 3u}) {
            table = TimeSeriesTable{};
            log = MemoryLog{};
            settings.interval = Interval::none;
            settings.threads = threads;
            // A stop request cannot be withdrawn, so each read needs a new source; the old one
            // would stop it from the start.
            std::stop_source stop;
            control.stop = stop.get_token();
            control.progress = [&](const ReadProgress& p) {
                // Asks only once all bytes are reported as done. By then nothing is left to cut
                // short, so the read must count as finished and keep each row.
                if (p.bytesDone == p.bytesTotal)
                    stop.request_stop();
            };
            EXPECT_EQ(read(content), ReadResult::finished) << lines << " lines, " << threads << " threads";
            EXPECT_EQ(table.rowCount(), std::size_t(lines)) << lines << " lines, " << threads << " threads";
        }
    }
}

TEST_F(CsvReaderTest, SurvivesGarbageNulBytesAndOverlongLines)
{
    std::string garbage;
    // As 7919 is odd, any 256 bytes in a row contain each byte value once, so NUL bytes, line ends
    // and delimiters all occur. The text is the same in every run.
    for (int i = 0; i < 20000; ++i)
        garbage += static_cast<char>((i * 7919 + 13) % 256);
    // The second text gives its length, 25, because construction from a plain literal would end at
    // the NUL byte.
    const std::vector<std::string> contents{
        header + garbage,
        header + std::string("03/25/2015,14:00:00,1\0,2\n", 25),
        header + "03/25/2015,14:00:00," + std::string(10000, '1') + ",2\n",
        header + "03/25/2015,14:00:00,1,2",  // no final line end
        "Date,Time," + std::string(5000, 'x') + ",T2\n03/25/2015,14:00:00,1,2\n",
        garbage,
    };
    for (const auto& content : contents) {
        table = TimeSeriesTable{};
        // The result is left open on purpose: a refusal is as acceptable as a finished read, as
        // long as the call returns.
        read(content);
    }
    table = TimeSeriesTable{};
    // A line without a final line end is still read whole, up to the last value.
    EXPECT_EQ(read(header + "03/25/2015,14:00:00,1,2"), ReadResult::finished);
    EXPECT_EQ(at(at1400(), 1), 2.0);
}

TEST_F(CsvReaderTest, OverlongHeaderIsNotReadAsData)
{
    std::string wide = "Date,Time";
    std::string line = "03/25/2015,14:00:00";
    for (int i = 0; i < 700; ++i) {
        // The label row comes to 8299 characters and the data line to 4809. Each value contains
        // its own column number, so a shift by one column would be visible.
        wide += ",Channel_" + std::to_string(i);
        line += "," + std::to_string(i) + ".25";
    }
    // Guards the premise of the test: if the columns were cut down, the line could become too
    // short to exercise the long case.
    ASSERT_GT(line.size(), 3989u);
    ASSERT_EQ(read(wide + "\n" + line + "\n"), ReadResult::finished);
    EXPECT_EQ(table.labelCount(), 700u);
    // The last column is checked because a row or header that was cut short would lose it first;
    // 699.25 is exact as a double.
    EXPECT_EQ(at(at1400(), 699), 699.25);
}

}  // namespace
}  // namespace korvane
