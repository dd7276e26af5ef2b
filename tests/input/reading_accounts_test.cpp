#include "core/option_ref.h"
#include "input/data_file_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "input/read_ledger.h"
#include "reader_test_support.h"

// Every number of a data line is accounted for: taken into the table, or
// counted where it was read past and named in the log.

namespace korvane {
namespace {

using Lines = std::vector<std::string>;

// GoogleTest builds a new fixture for each test, so table, settings and log start fresh. A test
// that reads several files in a loop must reset the table itself, and also the log if it looks for
// messages, or results of the file before would count for the next.
class ReadingAccounts : public ::testing::Test {
protected:
    // Fixes the zone so that expected local times don't depend on the machine. The epoch test
    // replaces it with another zone, and this call puts UTC back for the test after it.
    void SetUp() override { test::ZoneScope::use("UTC"); }

    // The reader's settings are derived anew on each call, so changes to settings or
    // dateFormatNamed take effect if made before it. The file name matters too: a channel without
    // a label is named after it, as in "logger.4" for field 4 of logger.csv.
    ReadReport read(std::string_view content, std::string_view name = "logger.csv")
    {
        FileReadSettings fileSettings = fileReadSettings(settings);
        fileSettings.hints.dateFormatNamed = dateFormatNamed;
        return readDataFile(files.write(name, content), table, fileSettings, ReadControl{}, log);
    }
    bool logged(std::string_view text) const
    {
        return std::any_of(log.lines.begin(), log.lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    // Writes -1 where the row has no value, so that gaps can be compared along with readings; the
    // test data holds no reading of -1. The table must have a row before this is called.
    std::vector<double> firstRow() const
    {
        std::vector<double> values;
        const DataRow& row = table.firstRow();
        for (std::size_t c = 0; c < row.size(); ++c)
            values.push_back(row.present(c) ? row.value(c) : -1.0);
        return values;
    }

    test::TempFolder files;
    TimeSeriesTable table;
    // The tests expect one row for each data line, for example 25 rows from 25 lines, and all run
    // with the interval set to none.
    ReadSettings settings = [] {
        ReadSettings s;
        s.interval = Interval::none;
        return s;
    }();
    bool dateFormatNamed = false;
    MemoryLog log;
};

// Plain files that lost or misplaced readings: each now keeps every reading under its own label.
struct PlainCase {
    // The cases below fill this by position, so a new member in the middle would shift the values
    // of every case.
    const char* name;
    const char* content;
    // Without a value, no date format is set and the reader has to find it by itself.
    std::optional<DateFormat> format;
    bool named;
    Lines labels;
    std::vector<double> firstRow;
    const char* logText;  // a line of the log holds this; may be empty
};

const PlainCase plainCases[] = {
    {"header on another delimiter than the data",
     "Date,Time,T1,T2\n03/25/2015;14:00:00;1;2\n03/25/2015;14:01:00;3;4\n",
     DateFormat::monthDayYear,
     false,
     {"T1", "T2"},
     {1, 2},
     ""},
    {"empty field after a fixed-layout timestamp",
     "Date,A,B\n20150325-14:00:00,,1,2\n20150325-14:01:00,,3,4\n",
     std::nullopt,
     false,
     {"A", "B"},
     {1, 2},
     ""},
    {"format 9 reads the second column",
     "Date,Date2,A,B\n20150325-140000,20160325-140000,1,2\n20150325-140100,20160325-140100,3,4\n",
     DateFormat::compactTwoColumnsSecond,
     true,
     {"A", "B"},
     {1, 2},
     ""},
    {"spaces after the last label",
     "Date,Time,A,B  \n01/01/2026,00:00:00,1,2\n01/01/2026,00:01:00,3,4\n",
     DateFormat::monthDayYear,
     false,
     {"A", "B"},
     {1, 2},
     ""},
    {"the same label twice",
     "Date Time,Usage,Units,Usage,Units\n01/01/2026 00:00:00,1.5,kWh,2.5,kWh\n",
     DateFormat::monthDayYear,
     false,
     {"Usage", "Units", "Usage (2)", "Units (2)"},
     {1.5, -1, 2.5, -1},
     "The label \"Usage\" stands 2 times"},
    {"more fields than labels",
     "Date,Time,Power\n01/01/2026,00:00:00,1,234.5\n01/01/2026,00:01:00,2,235.5\n",
     DateFormat::monthDayYear,
     false,
     {"Power", "logger.4"},
     {1, 234.5},
     "field 4 is named \"logger.4\""},
    {"three traits at once: another delimiter, padding, a repeat and an extra field",
     "Date;Time;T;T  \n03/25/2015,14:00:00,1,2,3\n03/25/2015,14:01:00,4,5,6\n",
     DateFormat::monthDayYear,
     false,
     {"T", "T (2)", "logger.5"},
     {1, 2, 3},
     "the channel after them is named \"logger.5\""},
};

TEST_F(ReadingAccounts, PlainFilesKeepEveryReadingUnderItsOwnLabel)
{
    for (const PlainCase& c : plainCases) {
        SCOPED_TRACE(c.name);
        table = TimeSeriesTable{};
        log = MemoryLog{};
        settings.dateFormat = c.format;
        dateFormatNamed = c.named;
        const ReadReport report = read(c.content);
        ASSERT_EQ(report.result, ReadResult::finished);
        EXPECT_EQ(table.labels, c.labels);
        ASSERT_GT(table.rowCount(), 0u);
        EXPECT_EQ(firstRow(), c.firstRow);
        if (*c.logText != '\0') {
            EXPECT_TRUE(logged(c.logText));
        }
        // Taking the right values isn't enough: no number may have been read past either.
        EXPECT_EQ(report.fieldLedger.passed(), 0u);
        // The named second column gives the time.
        if (c.format == DateFormat::compactTwoColumnsSecond) {
            // The first column says 2015 and the second 2016, so the year shows which of them was
            // used.
            EXPECT_EQ(table.firstRow().time, testing::localTime(2016, 3, 25, 14, 0, 0));
        }
    }
}

TEST_F(ReadingAccounts, TheLedgerAddsUpToEveryFieldOfTheDataLines)
{
    // A preamble, a units row, an index column, a text column that now and
    // then holds a number, missing tokens, blanks, and later lines with more
    // fields than the label row.
    const std::string file = "Station;North wall\n"
                             "Serial;4711\n"
                             "RECORD;Timestamp;AirT;RH;Status\n"
                             "RN;TS;Deg C;%;\n"
                             "1;2021-03-07 10:00:00;1,5;40;ok\n"
                             "2;2021-03-07 10:01:00;NAN;41;ok\n"
                             "3;2021-03-07 10:02:00;;42;7\n"
                             "4;2021-03-07 10:03:00;2,5;43;ok;9;10\n"
                             "5;2021-03-07 10:04:00;3,5;44;ok\n";
    const ReadReport report = read(file);
    ASSERT_EQ(report.result, ReadResult::finished);
    EXPECT_EQ(table.labels, (Lines{"AirT", "RH"}));
    const FieldLedger& f = report.fieldLedger;
    EXPECT_EQ(f.total(), 27u) << "five lines of five fields, and two more on one line";
    EXPECT_EQ(f.time, 5u);
    EXPECT_EQ(f.readings, 8u);
    EXPECT_EQ(f.absent, 1u);
    EXPECT_EQ(f.blank, 1u);
    EXPECT_EQ(f.text, 4u);
    EXPECT_EQ(f.passedIndex, 5u);
    EXPECT_EQ(f.passedColumns, 3u);
    EXPECT_EQ(report.lineLedger.data, 5u);
    EXPECT_EQ(report.lineLedger.preamble, 2u);
    EXPECT_EQ(report.lineLedger.labels, 1u);
    EXPECT_EQ(report.lineLedger.units, 1u);
    // The index is named once in a note; every other number read past in a warning.
    EXPECT_TRUE(logged("column 1 \"RECORD\" counts the lines (an index); its 5 numbers are not readings."));
    EXPECT_TRUE(logged("1 number in column 5 \"Status\" was read past: it is read as a column of text."));
    EXPECT_TRUE(logged("2 numbers stood in fields beyond the file's 5 columns, on 1 line (the first is line 8), and "
                       "were read past."));
    for (const LogLine& line : report.messages)
        if (line.text.find(" were read past") != std::string::npos || line.text.find("beyond") != std::string::npos) {
            EXPECT_EQ(line.severity, Severity::warning) << line.text;
        }
}

TEST_F(ReadingAccounts, APlainFileCountsEveryFieldToo)
{
    settings.dateFormat = DateFormat::monthDayYear;
    // Labels already in the table decide which columns are taken. T1 isn't among them, so its
    // numbers 1 and 5 are read past.
    table.labels = {"T2"};
    const ReadReport report = read("Date,Time,T1,T2\n03/25/2015,14:00:00,1,2\n03/25/2015,14:01:00,N/A,\n"
                                   "03/25/2015,14:02:00,5,6,7\n");
    ASSERT_EQ(report.result, ReadResult::finished);
    const FieldLedger& f = report.fieldLedger;
    // The lines have 4, 4 and 5 fields; the trailing comma of the second line makes a blank fourth
    // field. Date and time count separately, which gives 6 for the time.
    EXPECT_EQ(f.total(), 13u);
    EXPECT_EQ(f.time, 6u);
    EXPECT_EQ(f.readings, 2u);
    // The N/A stands in the T1 column: a missing token is counted as absent even where the column
    // isn't taken.
    EXPECT_EQ(f.absent, 1u);
    EXPECT_EQ(f.blank, 1u);
    // The 1 and 5 under T1 and the 7 in the fifth field.
    EXPECT_EQ(f.passedColumns, 3u);
    EXPECT_TRUE(logged("2 numbers in column 3 \"T1\" were read past: the table has no column for its label."));
    EXPECT_TRUE(logged("1 number stood in fields beyond the file's 4 columns, on 1 line (the first is line 4), and "
                       "was read past."));
}

TEST_F(ReadingAccounts, AnIndexStepsByOneAndEveryOtherNumericColumnIsAChannel)
{
    struct Case {
        const char* name;
        const char* content;
        Lines labels;
    };
    // To be read past as an index, a column has to step by one and stand before the timestamp. The
    // record number 7, 8, 1, 2, 3 still qualifies after one restart. The constant 101 doesn't
    // step, the decimals step by 0.1, and "RH %" rises by one but follows the time, so these all
    // stay channels.
    const Case cases[] = {
        {"decimals before the timestamp",
         "T1,T2,Time\n21.5,40.25,2019-04-02 08:15:10\n21.6,40.5,2019-04-02 08:15:20\n21.7,40.75,2019-04-02 08:15:30\n"
         "21.8,41.0,2019-04-02 08:15:40\n",
         {"T1", "T2"}},
        {"a record number that restarts once",
         "RECORD,Time,T\n7,2019-04-02 08:15:10,1\n8,2019-04-02 08:15:20,2\n1,2019-04-02 08:15:30,3\n"
         "2,2019-04-02 08:15:40,4\n3,2019-04-02 08:15:50,5\n",
         {"T"}},
        {"a constant id before the timestamp",
         "Id,Time,T\n101,2019-04-02 08:15:10,1.5\n101,2019-04-02 08:15:20,2.5\n101,2019-04-02 08:15:30,3.5\n"
         "101,2019-04-02 08:15:40,4.5\n",
         {"Id", "T"}},
        {"a channel that happens to rise by one",
         "Time,RH %\n2019-04-02 08:15:10,45\n2019-04-02 08:15:20,46\n2019-04-02 08:15:30,47\n"
         "2019-04-02 08:15:40,48\n",
         {"RH %"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table = TimeSeriesTable{};
        log = MemoryLog{};
        const ReadReport report = read(c.content);
        ASSERT_EQ(report.result, ReadResult::finished);
        EXPECT_EQ(table.labels, c.labels);
        // Holds for the record number too, since an index counts in passedIndex and not here.
        EXPECT_EQ(report.fieldLedger.passedColumns, 0u);
    }
}

TEST_F(ReadingAccounts, LinesThatWriteTheTimestampInOneFieldAreData)
{
    struct Case {
        const char* name;
        const char* content;
        Lines labels;
    };
    // In both files the first two lines write date and time in one field and so have one field
    // fewer than the four lines below. They must not be taken for a preamble, and their value must
    // still land in the first channel.
    const Case cases[] = {
        {"a plain file",
         "Date,Time,A\n01/13/2026 00:00:00,1\n01/13/2026 00:01:00,2\n01/13/2026,00:02:00,3\n01/13/2026,00:03:00,4\n"
         "01/13/2026,00:04:00,5\n01/13/2026,00:05:00,6\n",
         {"A"}},
        {"a detected file with a decimal comma",
         "Datum;Zeit;T\r\n13.01.2026 00:00:00;1,0\r\n13.01.2026 00:01:00;2,0\r\n13.01.2026;00:02:00;3,0\r\n"
         "13.01.2026;00:03:00;4,0\r\n13.01.2026;00:04:00;5,0\r\n13.01.2026;00:05:00;6,0\r\n",
         {"T"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table = TimeSeriesTable{};
        const ReadReport report = read(c.content);
        ASSERT_EQ(report.result, ReadResult::finished);
        EXPECT_EQ(table.labels, c.labels);
        ASSERT_EQ(table.rowCount(), 6u) << "no line at the top is read past";
        // The first line is one of the short ones, so this shows that its timestamp and its value
        // were split correctly.
        EXPECT_EQ(table.firstRow().time, testing::localTime(2026, 1, 13, 0, 0, 0));
        EXPECT_EQ(table.firstRow().value(0), 1.0);
        EXPECT_EQ(report.readPast.total(), 0u);
    }
}

TEST_F(ReadingAccounts, AGroupRowTellsRepeatedLabelsApart)
{
    const ReadReport report = read("Date;Time;Temp;Temp;Hum\n;;Station A;Station B;Station B\n;;Analog;Analog;Analog\n"
                                   "13.03.2021;10:00:00;1,5;2,5;40\n13.03.2021;10:01:00;1,6;2,6;41\n"
                                   "13.03.2021;10:02:00;1,7;2,7;42\n");
    ASSERT_EQ(report.result, ReadResult::finished);
    EXPECT_EQ(table.labels, (Lines{"Station A.Temp", "Station B.Temp", "Hum"}));
    EXPECT_EQ(firstRow(), (std::vector<double>{1.5, 2.5, 40}));
    EXPECT_TRUE(logged("Repeated labels are told apart by the group row above the data"));
    // The group and type rows stay with each channel, for the log and the grid's headings.
    EXPECT_EQ(table.abouts, (Lines{"Station A, Analog", "Station B, Analog", "Station B, Analog"}));
    EXPECT_TRUE(logged("the header says of the channels: \"Station A.Temp\" Station A, Analog; \"Station B.Temp\" "
                       "Station B, Analog; \"Hum\" Station B, Analog"));
}

TEST_F(ReadingAccounts, SettingsLinesAreNeverLabels)
{
    struct Case {
        const char* name;
        const char* content;
        Lines labels;
    };
    const Case cases[] = {
        {"settings lines as wide as the data, and no label row",
         "##\tAxis\t3\tDepth(m)\n##\tTrace\t2\tLevel(m)\n2021/03/14 11:05:30\t1.2\t10.5\t300\n"
         "2021/03/14 11:06:30\t1.3\t10.6\t301\n2021/03/14 11:07:30\t1.4\t10.7\t302\n",
         {"logger.2", "logger.3", "logger.4"}},
        {"key = value lines above a label row that names no time",
         "Range = 52.0 m,x,y,z\nStamp,Depth,Temp,Cond\n2021/03/14 11:05:30,1.2,10.5,300\n"
         "2021/03/14 11:06:30,1.3,10.6,301\n2021/03/14 11:07:30,1.4,10.7,302\n",
         {"Depth", "Temp", "Cond"}},
        {"settings lines without markers right above unlabelled data",
         "Axis\t3\tDepth(m)\tFALSE\nTrace\t2\tLevel(m)\tTRUE\n2021/03/14 11:05:30\t1.2\t10.5\t300\n"
         "2021/03/14 11:06:30\t1.3\t10.6\t301\n2021/03/14 11:07:30\t1.4\t10.7\t302\n",
         {"logger.2", "logger.3", "logger.4"}},
        {"key: value lines as wide as the data, then a label row",
         "Site:;North;wall;2\nDate;Depth;Temp;Cond\n2021/03/14 11:05:30;1.2;10.5;300\n"
         "2021/03/14 11:06:30;1.3;10.6;301\n2021/03/14 11:07:30;1.4;10.7;302\n",
         {"Depth", "Temp", "Cond"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table = TimeSeriesTable{};
        ASSERT_EQ(read(c.content).result, ReadResult::finished);
        EXPECT_EQ(table.labels, c.labels);
        EXPECT_EQ(table.rowCount(), 3u);
    }
}

TEST_F(ReadingAccounts, ALabelRowThatAnotherRowRivalsIsAWarning)
{
    const char* data = "2021-03-14;11:05:30;1,5;40\n2021-03-14;11:06:30;1,6;41\n2021-03-14;11:07:30;1,7;42\n";
    ASSERT_EQ(read(std::string("Date;Time;Temperature;Humidity\nDatum;Zeit;Temperatur;Feuchte\n") + data).result,
              ReadResult::finished);
    EXPECT_EQ(table.labels, (Lines{"Temperatur", "Feuchte"}));
    EXPECT_TRUE(logged("line 1 could name the columns as well as line 2, which was taken; to take the other, give " +
                       optionRef("label-line", "1")));

    // A group row over the labels names no time, so it is no rival.
    table = TimeSeriesTable{};
    log.lines.clear();
    ASSERT_EQ(read(std::string(";;North;South\nDate;Time;Temp;Temp2\n") + data).result, ReadResult::finished);
    EXPECT_EQ(table.labels, (Lines{"Temp", "Temp2"}));
    EXPECT_FALSE(logged("could name the columns as well"));
}

TEST_F(ReadingAccounts, AReadingThatFewLinesDecideIsNamedInAWarning)
{
    // Twelve days that read either way round, and one line that decides: day first.
    std::string file = "Date;Time;T\n";
    for (int day = 1; day <= 12; ++day)
        for (const char* hour : {"00", "12"})
            file += (day < 10 ? "0" : "") + std::to_string(day) + "/03/2021;" + hour + ":00:00;" + std::to_string(day) +
                    "\n";
    file += "13/03/2021;00:00:00;13\n";
    ASSERT_EQ(read(file).result, ReadResult::finished);
    EXPECT_EQ(table.rowCount(), 25u);
    EXPECT_TRUE(logged("only 1 of 25 lines tell D/M/YYYY|h:m:s in columns 1,2 from M/D/YYYY|h:m:s in columns 1,2; read "
                       "as D/M/YYYY|h:m:s; choose the other with " +
                       optionRef("date-format")));
}

TEST_F(ReadingAccounts, EpochSecondsAndMillisecondsAreReadAsUtc)
{
    // A zone ahead of UTC would show up as a shift of an hour or more if epoch numbers were taken
    // as local time.
    test::ZoneScope::use("CET-1CEST,M3.5.0,M10.5.0/3");
    const char* files[] = {
        "Time (sec),T,RH\n1700000000,1.5,40\n1700000060,1.6,41\n1700000120,1.7,42\n1700000180,1.8,43\n",
        "ts;T;RH\n1700000000123;1,5;40\n1700000060123;1,6;41\n1700000120123;1,7;42\n1700000180123;1,8;43\n",
        // A record number before the seconds, quoted.
        "\"#\",\"Time\",\"T\",\"RH\"\n1,\"1700000000\",1.5,40\n2,\"1700000060\",1.6,41\n3,\"1700000120\",1.7,42\n"
        "4,\"1700000180\",1.8,43\n",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        table = TimeSeriesTable{};
        ASSERT_EQ(read(file).result, ReadResult::finished);
        EXPECT_EQ(table.labels, (Lines{"T", "RH"}));
        ASSERT_EQ(table.rowCount(), 4u);
        // Holds for the file in milliseconds as well: 1700000000123 is divided down to whole
        // seconds and the 123 is dropped. In the third file the quoted record number is not a
        // channel, so the labels match there too.
        EXPECT_EQ(table.firstRow().time, 1700000000);
        EXPECT_EQ(table.firstRow().value(0), 1.5);
    }
}

TEST_F(ReadingAccounts, TheLogSaysWhichLinesTheTenSecondRuleMoved)
{
    settings.dateFormat = DateFormat::monthDayYear;
    // The fourth line steps back from 10:05:30 to 10:00:00, which is 330 seconds, or 30 past five
    // whole minutes. As 30 lies between 11 and 59, the line is taken as 09:59:50. The fifth, at
    // 10:00:10, comes after it and counts as no further step.
    const ReadReport report = read("Date,Time,A\n01/01/2026,10:00:00,1\n01/01/2026,10:00:50,2\n"
                                   "01/01/2026,10:05:30,3\n01/01/2026,10:00:00,4\n01/01/2026,10:00:10,5\n");
    ASSERT_EQ(report.result, ReadResult::finished);
    EXPECT_FALSE(logged("each line keeps its own time")) << "the line at 10:00:00 was moved to 09:59:50";
    EXPECT_TRUE(logged("The file's times step back once, from 01/01/2026 10:05:30 to 01/01/2026 10:00:00; the line "
                       "it stepped back to was taken 10 seconds earlier."));
    EXPECT_TRUE(logged("1 line that stood 11 to 59 seconds (past whole minutes) behind the line before was taken 10 "
                       "seconds earlier."));
    // Without the move, the fourth line would have the same time as the first; a row at 09:59:50
    // shows it was stored under the earlier one.
    EXPECT_NE(table.find(testing::localTime(2026, 1, 1, 9, 59, 50)), nullptr);
}

}  // namespace
}  // namespace korvane
