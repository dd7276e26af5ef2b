// Exports of loggers no layout of the catalogue describes, each combining a
// few traits, read without options through the real korvane-cli: every
// reading comes out under its label at its time, or a warning (or a
// refusal) names what was not.
#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "tests/cli/cli_fixture.h"

namespace korvane::test {
namespace {

struct UnfamiliarCase {
    const char* name;
    std::string content;
    std::string table;                  // what -o - writes; empty where the read is refused
    std::vector<std::string> warnings;  // lines of standard error under -q, each in part, in order
    int status = 0;
};

// Lines joined with LF, each ended.
std::string lines(const std::vector<std::string>& text)
{
    std::string joined;
    for (const std::string& line : text)
        joined += line + "\n";
    return joined;
}

// The same with CR LF, as korvane-cli writes.
std::string rows(const std::vector<std::string>& text)
{
    std::string joined;
    for (const std::string& line : text)
        joined += line + "\r\n";
    return joined;
}

std::vector<UnfamiliarCase> unfamiliarCases()
{
    return {
        {"time_spread_over_a_date_and_an_hour_column_after_a_preamble",
         lines({"Grid load export", "Date;Hour;Load [MW];Price", "14.03.2021;0;512,3;41,20", "14.03.2021;1;498,1;39,85",
                "14.03.2021;2;480,7;38,10"}),
         rows({"Date,Time,Load [MW],Price", "2021/03/14,00:00:00, 512.30,41.20", "2021/03/14,01:00:00, 498.10,39.85",
               "2021/03/14,02:00:00, 480.70,38.10"}),
         {}},
        {"a time of day as one number beside the date, with a trailing delimiter",
         lines({"Date,Time,WS,WD,", "2021-03-14,950,3.2,270,", "2021-03-14,1000,3.5,265,", "2021-03-14,1010,3.1,268,"}),
         rows({"Date,Time,WS,WD", "2021/03/14,09:50:00,  3.20,270.00", "2021/03/14,10:00:00,  3.50,265.00",
               "2021/03/14,10:10:00,  3.10,268.00"}),
         {}},
        {"time written 10h00 beside a date, semicolons and a decimal comma",
         lines({"Date;Heure;Temp;HR", "14/03/2021;10h00;12,1;45", "14/03/2021;10h15;12,3;44",
                "14/03/2021;10h30;12,6;43"}),
         rows({"Date,Time,Temp,HR", "2021/03/14,10:00:00, 12.10,45.00", "2021/03/14,10:15:00, 12.30,44.00",
               "2021/03/14,10:30:00, 12.60,43.00"}),
         {}},
        {"a 12-hour clock written a.m. and p.m., crossing noon",
         lines(
             {"Date,Time,Temp", "14/03/2021,11:30 a.m.,8.1", "14/03/2021,12:00 p.m.,8.9", "14/03/2021,1:00 p.m.,9.6"}),
         rows({"Date,Time,Temp", "2021/03/14,11:30:00,  8.10", "2021/03/14,12:00:00,  8.90",
               "2021/03/14,13:00:00,  9.60"}),
         {}},
        {"a time written with points after a dotted date, in one field, no label row",
         lines({"14.03.2021 10.15.00;12,1;45", "14.03.2021 10.30.00;12,3;44", "14.03.2021 10.45.00;12,6;43"}),
         rows({"Date,Time,logger.2,logger.3", "2021/03/14,10:15:00, 12.10,45.00", "2021/03/14,10:30:00, 12.30,44.00",
               "2021/03/14,10:45:00, 12.60,43.00"}),
         {}},
        {"a weekday's name before the date, and a footer line",
         lines({"Date,Temp,RH", "Sun 14/03/2021 10:00,12.1,45", "Sun 14/03/2021 11:00,12.3,44",
                "Sun 14/03/2021 12:00,12.6,43", "Max,12.6,at 14/03/2021 12:00"}),
         rows({"Date,Time,Temp,RH", "2021/03/14,10:00:00, 12.10,45.00", "2021/03/14,11:00:00, 12.30,44.00",
               "2021/03/14,12:00:00, 12.60,43.00"}),
         {"Line without a readable date and time, read past", "Max,12.6,at 14/03/2021 12:00"}},
        {"a zone's abbreviation after the time gives the instant",
         lines({"Time;Temp;RH", "2021-03-14 10:00:00 CET;12,1;45", "2021-03-14 10:10:00 CET;12,3;44",
                "2021-07-14 10:20:00 CEST;12,6;43"}),
         rows({"Date,Time,Temp,RH", "2021/03/14,09:00:00, 12.10,45.00", "2021/03/14,09:10:00, 12.30,44.00",
               "2021/07/14,08:20:00, 12.60,43.00"}),
         {}},
        {"quoted fields and a footer of several lines, one of them dated",
         lines({"\"Time\",\"Level (m)\",\"Temp (C)\"", "\"14/03/2021 10:00:00\",\"1.250\",\"8.1\"",
                "\"14/03/2021 10:15:00\",\"1.262\",\"8.2\"", "\"14/03/2021 10:30:00\",\"1.310\",\"8.4\"",
                "\"Logged: 3 records\"", "\"Max level\",\"1.310\",\"14/03/2021 10:30:00\""}),
         rows({"Date,Time,Level (m),Temp (C)", "2021/03/14,10:00:00,  1.25, 8.10", "2021/03/14,10:15:00,  1.26, 8.20",
               "2021/03/14,10:30:00,  1.31, 8.40"}),
         {"\"Logged: 3 records\"", "\"Max level\",\"1.310\",\"14/03/2021 10:30:00\""}},
        {"lines that list one channel each under a tag share their times, which a warning names",
         lines({"Logger 7", "Timestamp,TagName,Value", "2021-03-14 10:00:00,FLOW,12.5",
                "2021-03-14 10:00:00,PRESS,3.25", "2021-03-14 10:01:00,FLOW,12.7", "2021-03-14 10:01:00,PRESS,3.75"}),
         rows({"Date,Time,Value", "2021/03/14,10:00:00,  7.88", "2021/03/14,10:01:00,  8.22"}),
         {"2 of the 4 sample lines repeat the time of the line before, as YYYY-MM-DD hh:mm:ss in column 1 reads it; "
          "the readings of one time are averaged into one row"}},
        {"monthly figures whose every day is the first: the order of day and month is a guess, named",
         lines({"Month,Energy (kWh)", "01/01/2021,1520", "01/02/2021,1380", "01/03/2021,1410", "01/04/2021,1205"}),
         rows({"Date,Time,Energy (kWh)", "2021/01/01,00:00:00, 1520.00", "2021/01/02,00:00:00, 1380.00",
               "2021/01/03,00:00:00, 1410.00", "2021/01/04,00:00:00, 1205.00"}),
         {"day/month order undecided; read as month first, whose times step more evenly; settle it with "
          "--date-format"}},
        {"a 12-hour clock without AM or PM, in a plain file",
         lines({"Date,Time,Temp", "03/14/2021,11:30:00,8.4", "03/14/2021,12:00:00,8.9", "03/14/2021,12:30:00,9.3",
                "03/14/2021,01:00:00,9.6", "03/14/2021,01:30:00,9.8"}),
         rows({"Date,Time,Temp", "2021/03/14,01:00:00,  9.60", "2021/03/14,01:30:00,  9.80",
               "2021/03/14,11:30:00,  8.40", "2021/03/14,12:00:00,  8.90", "2021/03/14,12:30:00,  9.30"}),
         {"the hours never leave 1 to 12 and step back from 12 to 1: the clock may be a 12-hour one without AM or "
          "PM, read as the morning; name it with --time-pattern"}},
        {"two columns that both read as the timestamp, local time and UTC, a units row between",
         lines({"Local Time;UTC Time;Temp", ";;degC", "2021-03-14 11:00:00;2021-03-14 10:00:00;12,1",
                "2021-03-14 11:10:00;2021-03-14 10:10:00;12,3"}),
         rows({"Date,Time,Temp", "2021/03/14,11:00:00, 12.10", "2021/03/14,11:10:00, 12.30"}),
         {"the timestamp reads alike as YYYY-M-D h:m:s in column 1 and as YYYY-M-D h:m:s in column 2; read as "
          "YYYY-M-D h:m:s in column 1; name the other with --time-columns and --time-pattern"}},
        {"names over a row of units that names the time, a preamble above",
         lines({"Indoor climate, room 4", "Channel,Temperature,Humidity,Pressure", "Time,degC,%RH,hPa",
                "2021-03-14 10:00:00,12.1,45.0,1013.2", "2021-03-14 10:10:00,12.3,44.7,1013.1"}),
         rows({"Date,Time,Temperature,Humidity,Pressure", "2021/03/14,10:00:00, 12.10,45.00,1013.20",
               "2021/03/14,10:10:00, 12.30,44.70,1013.10"}),
         {}},
        {"a count before the timestamp named as a quantity is a channel; a decimal comma and a preamble",
         lines({"Gas meter G4 export", "Pulses;Timestamp;Flow [m3/h]", "120;14.03.2021 10:00;1,5",
                "121;14.03.2021 10:01;1,4", "122;14.03.2021 10:02;1,6", "123;14.03.2021 10:03;1,5"}),
         rows({"Date,Time,Pulses,Flow [m3/h]", "2021/03/14,10:00:00, 120.00, 1.50", "2021/03/14,10:01:00, 121.00, 1.40",
               "2021/03/14,10:02:00, 122.00, 1.60", "2021/03/14,10:03:00, 123.00, 1.50"}),
         {}},
        {"comment lines that begin with a star above aligned columns without labels",
         lines({"* Profiler 19 data file", "* Software version 2.8.0", "*END*",
                "  2021-03-14 10:00:00    12.3456   3.91", "  2021-03-14 10:00:01    12.3440   3.92"}),
         rows({"Date,Time,logger.3,logger.4", "2021/03/14,10:00:00, 12.35, 3.91", "2021/03/14,10:00:01, 12.34, 3.92"}),
         {}},
        {"runs of spaces that would leave only text beside a date are no reading of the file",
         lines({"Stamp Level", "14/03/2021 10-15-00,1", "14/03/2021 10-30-00,2", "14/03/2021 10-45-00,3"}),
         "",
         {"no column reads as a timestamp in the file; name it with --time-columns and --time-pattern"},
         1},
        {"two loggers side by side under a group row, the second with fewer lines, a decimal comma",
         lines({"Logger A (roof);;;;Logger B (cellar);;", "Date;Time;Temp;RH;Date;Time;Temp",
                "14.03.2021;10:00:00;12,1;45;14.03.2021;10:07:00;8,0",
                "14.03.2021;10:10:00;12,3;44;14.03.2021;10:22:00;8,1", "14.03.2021;10:20:00;12,6;43;;;"}),
         rows({"Date,Time,Temp,RH", "2021/03/14,10:00:00, 12.10,45.00", "2021/03/14,10:10:00, 12.30,44.00",
               "2021/03/14,10:20:00, 12.60,43.00"}),
         {"columns 5,6 hold a second timestamp, and the readings of column 7 \"Temp\" beside it were taken at its "
          "times, not at those of columns 1,2: they are read past; to read them, name --time-columns 5,6",
          "2 numbers in column 7 \"Temp\" were read past: it was taken at the times of another timestamp"}},
        {"a received time beside the measured one and a calibration date after the readings time nothing apart",
         lines({"received_at,measured_at,device,temp,calibrated,battery",
                "2021-03-14 10:00:41,2021-03-14 10:00:00,node-7,12.1,2021-01-05,3.61",
                "2021-03-14 10:10:03,2021-03-14 10:10:00,node-7,12.3,2021-01-05,3.60",
                "2021-03-14 10:21:17,2021-03-14 10:20:00,node-7,12.6,2021-01-05,3.60"}),
         rows({"Date,Time,temp,battery", "2021/03/14,10:00:00, 12.10, 3.61", "2021/03/14,10:10:00, 12.30, 3.60",
               "2021/03/14,10:20:00, 12.60, 3.60"}),
         {}},
    };
}

class UnfamiliarExportTest : public CliTest, public ::testing::WithParamInterface<UnfamiliarCase> {};

TEST_P(UnfamiliarExportTest, IsReadRightOrNamesWhatItCouldNot)
{
    const UnfamiliarCase& c = GetParam();
    std::ofstream(path("logger.csv"), std::ios::binary) << c.content;
    const CliRun r =
        run({"-q", "--interval", "none", "--all-labels", "--output-date-format", "4", "-o", "-", "logger.csv"});
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.status == 0) {
        EXPECT_EQ(r.out, c.table) << r.err;
    }
    EXPECT_TRUE(containsInOrder(r.err, c.warnings)) << r.err;
    if (c.warnings.empty()) {
        EXPECT_EQ(r.err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Traits, UnfamiliarExportTest, ::testing::ValuesIn(unfamiliarCases()),
                         [](const ::testing::TestParamInfo<UnfamiliarCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// A plain file's every channel, repeated labels and fields beyond the labels
// among them, becomes a column with --all-labels, as its read names them.
TEST_F(CliTest, EveryChannelOfAPlainFileIsTakenAsItsReadNamesIt)
{
    std::ofstream(path("flags.csv"), std::ios::binary)
        << lines({"Date,Time,Temp,Q,RH,Q", "03/14/2021,10:00:00,12.1,1,45,0,7", "03/14/2021,10:01:00,12.3,1,44,1,8"});
    const CliRun r = run({"-q", "--interval", "none", "--all-labels", "-o", "-", "flags.csv"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, rows({"Date,Time,Temp,Q,RH,Q (2),flags.7", "03/14/2021,10:00:00, 12.10, 1.00,45.00, 0.00, 7.00",
                           "03/14/2021,10:01:00, 12.30, 1.00,44.00, 1.00, 8.00"}));
    EXPECT_TRUE(containsInOrder(r.err, {"every column is kept, the second named \"Q (2)\"", "field 7 is named"}))
        << r.err;
    EXPECT_EQ(r.err.find("the table has no column for"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace korvane::test
