#include "core/option_ref.h"
#include "input/data_file_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "datetime/civil_calendar.h"
#include "input/layout/elapsed_time.h"
#include "reader_test_support.h"

// Times counted in seconds or milliseconds since a start: read against the
// start the preamble gives, or the one the user names; refused without one.

namespace korvane {
namespace {

using Lines = std::vector<std::string>;

class RelativeTime : public ::testing::Test {
protected:
    void SetUp() override { test::ZoneScope::use("UTC"); }

    ReadReport read(std::string_view content, std::optional<TimeStart> start = std::nullopt)
    {
        ReadSettings settings;
        settings.interval = Interval::none;
        FileReadSettings fileSettings = fileReadSettings(settings);
        fileSettings.hints.timeStart = start;
        return readDataFile(files.write("run.txt", content), table, fileSettings, ReadControl{}, log);
    }
    bool logged(std::string_view text) const
    {
        return std::any_of(log.lines.begin(), log.lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    std::string logText() const
    {
        std::string text;
        for (const std::string& line : log.lines)
            text += line + "\n";
        return text;
    }
    std::vector<TimeValue> times() const
    {
        std::vector<TimeValue> result;
        for (const DataRow& row : table)
            result.push_back(row.time);
        return result;
    }

    test::TempFolder files;
    TimeSeriesTable table;
    MemoryLog log;
};

TimeValue at(int hour, int minute, int second)
{
    return wallClockSeconds(2021, 3, 14, hour, minute, second);
}

struct Case {
    const char* name;
    const char* content;
    Lines labels;
    std::vector<TimeValue> times;
    const char* logText;  // a line of the log holds this
};

const Case cases[] = {
    {"start on two preamble lines, tab-delimited, fraction of a second carried",
     "Logger XT-200 export\nDate\t2021/03/14\nTime\t11:05:30.75\n\nTime (s)\tPressure\tTemp\n"
     "0.0\t101.3\t20.1\n0.5\t101.4\t20.1\n1.0\t101.2\t20.2\n1.5\t101.3\t20.2\n",
     {"Pressure", "Temp"},
     {at(11, 5, 30), at(11, 5, 31), at(11, 5, 32)},
     "counts seconds since 2021-03-14 11:05:30.75 local time"},
    {"start on one key/value line, milliseconds named by the label, semicolons",
     "Start time: 2021-03-14 11:05:00\nElapsed [ms];Flow;Level\n0;1,5;2,5\n1000;1,6;2,4\n2000;1,7;2,3\n3000;1,8;2,2\n",
     {"Flow", "Level"},
     {at(11, 5, 0), at(11, 5, 1), at(11, 5, 2), at(11, 5, 3)},
     "counts milliseconds since 2021-03-14 11:05:00"},
    {"milliseconds under a label of its own, group rows, a start with a decimal comma, quoted",
     "\"Device\";\"PX-9\"\r\n\"Recording start\";\"14.03.2021 11:05:30,5\"\r\n\r\n\"t [ms]\";\"P\";\"P\";\"Event\"\r\n"
     ";\"Inlet\";\"Outlet\";\r\n0;1,25;0,75;\"\"\r\n500;1,30;0,70;\"open\"\r\n1000;1,35;0,65;\"\"\r\n"
     "1500;1,40;0,60;\"\"\r\n2000;1,45;0,55;\"close\"\r\n",
     {"Inlet.P", "Outlet.P"},
     {at(11, 5, 30), at(11, 5, 31), at(11, 5, 32)},
     "counts milliseconds since 2021-03-14 11:05:30.5 local time"},
    {"an unlabelled first column from zero, with a start",
     "Started = 14.03.2021 11:00:00\n0,5.5,6.5\n60,5.6,6.4\n120,5.7,6.3\n180,5.8,6.2\n",
     {"run.2", "run.3"},
     {at(11, 0, 0), at(11, 1, 0), at(11, 2, 0), at(11, 3, 0)},
     "counts seconds since"},
};

TEST_F(RelativeTime, IsReadAgainstTheStartTheFileGives)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table = TimeSeriesTable();
        log.lines.clear();
        const ReadReport report = read(c.content);
        ASSERT_EQ(report.result, ReadResult::finished) << logText();
        EXPECT_EQ(table.labels, c.labels);
        EXPECT_EQ(times(), c.times) << logText();
        EXPECT_TRUE(logged(c.logText)) << logText();
        EXPECT_EQ(report.fieldLedger.passed(), 0u);
    }
}

TEST_F(RelativeTime, WithoutAStartTheReadIsRefusedNamingTheOption)
{
    const ReadReport report = read("Time (s),A\n0,1\n1,2\n2,3\n3,4\n");
    EXPECT_EQ(report.result, ReadResult::failed);
    EXPECT_TRUE(
        logged("counts time since a start that the file does not give; give the start with " + optionRef("time-start")))
        << logText();
    EXPECT_EQ(table.rowCount(), 0u);
}

TEST_F(RelativeTime, TheStartNamedIsTakenAndWinsOverThePreamble)
{
    const TimeStart start{{2026, 1, 2, 3, 4, 5}, 0};
    read("Time (s),A\n0,1\n1,2\n2,3\n3,4\n", start);
    EXPECT_EQ(times().front(), wallClockSeconds(2026, 1, 2, 3, 4, 5)) << logText();
    table = TimeSeriesTable();
    read("Date,2021/03/14\nTime,11:05:30\nTime (s),A\n0,1\n1,2\n2,3\n3,4\n", start);
    EXPECT_EQ(times().front(), wallClockSeconds(2026, 1, 2, 3, 4, 5)) << logText();
}

TEST_F(RelativeTime, AnUnnamedUnitIsAWarning)
{
    read("Start: 2021-03-14 11:05:00\nTime,A\n0,1\n1,2\n2,3\n3,4\n");
    EXPECT_TRUE(logged("is read as seconds since the start, as nothing names its unit; if it counts milliseconds, "
                       "name " +
                       optionRef("time-pattern", "ELAPSEDms")))
        << logText();
}

// Counts that could be anything are never taken for time without a label or a start.
TEST_F(RelativeTime, RisingNumbersWithoutALabelOrAStartAreNoTime)
{
    const ReadReport report = read("A,B\n0,5\n1,6\n2,7\n3,8\n");
    EXPECT_EQ(report.result, ReadResult::failed);
    EXPECT_TRUE(logged("no column reads as a timestamp")) << logText();
}

struct PreambleCase {
    const char* name;
    Lines lines;
    std::optional<TimeStart> start;
};

const PreambleCase preambleCases[] = {
    {"date and time lines", {"Date\t2021/03/14", "Time\t11:05:30.25"}, TimeStart{{2021, 3, 14, 11, 5, 30}, 250000}},
    {"one start line", {"Model: X", "Start time: 14.03.2021 11:05:30"}, TimeStart{{2021, 3, 14, 11, 5, 30}, 0}},
    {"a start line quoted in a CSV", {"\"Start\",\"2021-03-14 11:05:30\""}, TimeStart{{2021, 3, 14, 11, 5, 30}, 0}},
    {"a date without a time", {"Date\t2021/03/14"}, std::nullopt},
    {"a serial number is no start", {"Serial\t20210314", "Firmware: 1.2.3"}, std::nullopt},
};

TEST(PreambleStart, IsFoundInKeyValueLines)
{
    for (const PreambleCase& c : preambleCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string_view> lines(c.lines.begin(), c.lines.end());
        EXPECT_EQ(startInPreamble(lines, DayMonthOrder::dayFirst), c.start);
    }
}

}  // namespace
}  // namespace korvane
