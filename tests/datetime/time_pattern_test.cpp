#include "datetime/time_pattern.h"
#include "datetime/time_start.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <vector>

#include <string>
#include <vector>

namespace korvane {
namespace {

// Plain numbers in the order the table writes them; the zone is kept apart in ReadCase because
// most rows have none.
struct Expected {
    int year, month, day, hour, minute, second;
};

// One pattern, the texts handed to it and the outcome. Rows are filled by position, so new members
// belong at the end with a default.
struct ReadCase {
    std::string pattern;
    // Views of string literals, which outlive the table. A row built from a temporary string would
    // leave them dangling.
    std::vector<std::string_view> fields;
    std::optional<Expected> time;  // nothing: the fields do not match
    // Seconds east of UTC. Nothing and 0 differ: nothing means the result must carry no zone, 0
    // that it carries UTC, as the EPOCH rows do.
    std::optional<std::int32_t> zone = std::nullopt;
};

// Puts each field in brackets so that blanks and empty fields show in a failure:
// "DD.MM.YYYY|hh:mm:ss on [04.03.2021] [ 15:00:04 ]".
std::string describe(const ReadCase& c)
{
    std::string text = c.pattern + " on";
    for (std::string_view f : c.fields)
        text += " [" + std::string(f) + "]";
    return text;
}

TEST(TimePattern, ReadsEveryDateTimeAndZoneForm)
{
    const std::vector<ReadCase> cases{
        // dates
        {"YYYY-MM-DD", {"2021-03-04"}, Expected{2021, 3, 4, 0, 0, 0}},
        {"YYYY/MM/DD", {"2021/03/04"}, Expected{2021, 3, 4, 0, 0, 0}},
        {"YYYY.MM.DD", {"2021.03.04"}, Expected{2021, 3, 4, 0, 0, 0}},
        {"YYYY.M.D", {"2021.3.4"}, Expected{2021, 3, 4, 0, 0, 0}},
        {"YYYY.M.D", {"2021.12.24"}, Expected{2021, 12, 24, 0, 0, 0}},
        {"DD.MM.YYYY", {"04.03.2021"}, Expected{2021, 3, 4, 0, 0, 0}},
        {"DD/MM/YYYY", {"04/03/2021"}, Expected{2021, 3, 4, 0, 0, 0}},
        {"MM/DD/YYYY", {"03/04/2021"}, Expected{2021, 3, 4, 0, 0, 0}},
        {"DD/MM/YY", {"04/03/21"}, Expected{2021, 3, 4, 0, 0, 0}},
        {"MM/DD/YY", {"03/04/95"}, Expected{1995, 3, 4, 0, 0, 0}},
        {"YY/MM/DD", {"89/03/04"}, Expected{2089, 3, 4, 0, 0, 0}},
        {"M/D/YY", {"3/4/21"}, Expected{2021, 3, 4, 0, 0, 0}},
        {"DD-Mon-YY", {"04-Mar-21"}, Expected{2021, 3, 4, 0, 0, 0}},
        {"DD Mon YYYY", {"04 MARCH 2021"}, Expected{2021, 3, 4, 0, 0, 0}},
        {"DD Mon YYYY", {"04  sept 2021"}, Expected{2021, 9, 4, 0, 0, 0}},
        {"YYYYMMDD", {"20210304"}, Expected{2021, 3, 4, 0, 0, 0}},
        // times
        {"YYYY-MM-DD hh:mm:ss", {"2021-03-04 15:00:04"}, Expected{2021, 3, 4, 15, 0, 4}},
        {"YYYY-MM-DD hh:mm", {"2021-03-04 15:07"}, Expected{2021, 3, 4, 15, 7, 0}},
        {"D.M.YYYY h:mm:ss", {"4.3.2021 9:05:06"}, Expected{2021, 3, 4, 9, 5, 6}},
        {"YYYY-MM-DD hh:mm:ss.f", {"2021-03-04 15:00:04.9"}, Expected{2021, 3, 4, 15, 0, 4}},
        {"YYYY-MM-DD hh:mm:ss.f", {"2021-03-04 15:00:04.123456"}, Expected{2021, 3, 4, 15, 0, 4}},
        {"YYYY-MM-DD hh:mm:ss.f", {"2021-03-04 15:00:04"}, Expected{2021, 3, 4, 15, 0, 4}},
        {"DD.MM.YYYY hh:mm:ss,f", {"04.03.2021 15:00:04,5"}, Expected{2021, 3, 4, 15, 0, 4}},
        // counts since 1970, in UTC
        {"EPOCH", {"1700000000"}, Expected{2023, 11, 14, 22, 13, 20}, 0},
        {"EPOCH.f", {"1700000000.75"}, Expected{2023, 11, 14, 22, 13, 20}, 0},
        {"EPOCHms", {"1700000000123"}, Expected{2023, 11, 14, 22, 13, 20}, 0},
        {"EPOCH", {"631152000"}, Expected{1990, 1, 1, 0, 0, 0}, 0},
        {"EPOCH", {"17000x0000"}, std::nullopt},
        // 12-hour clocks
        {"M/D/YY h:mm:ss AM", {"3/4/21 1:05:06 PM"}, Expected{2021, 3, 4, 13, 5, 6}},
        {"M/D/YY h:mm:ss AM", {"3/4/21 12:05:06 am"}, Expected{2021, 3, 4, 0, 5, 6}},
        {"M/D/YY h:mm:ss AM", {"3/4/21 12:05:06 pm"}, Expected{2021, 3, 4, 12, 5, 6}},
        {"DD/MM/YY|h:mmAM", {"04/03/21", "12:05a"}, Expected{2021, 3, 4, 0, 5, 0}},
        {"DD/MM/YY|h:mmAM", {"04/03/21", "7:30p"}, Expected{2021, 3, 4, 19, 30, 0}},
        {"DD/MM/YY|h:mmAM", {"04/03/21", "13:30p"}, std::nullopt},
        {"DD/MM/YY|h:mmAM", {"04/03/21", "0:30a"}, std::nullopt},
        {"DD/MM/YYYY|h:mm AM", {"04/03/2021", "12:30 p.m."}, Expected{2021, 3, 4, 12, 30, 0}},
        {"DD/MM/YYYY|h:mm AM", {"04/03/2021", "1:05 A.M."}, Expected{2021, 3, 4, 1, 5, 0}},
        {"DD/MM/YYYY|h:mm AM", {"04/03/2021", "1:05 a.m"}, std::nullopt},
        // points and the letter h between the parts of a time; a weekday's name
        {"DD.MM.YYYY h.mm.ss", {"04.03.2021 10.15.00"}, Expected{2021, 3, 4, 10, 15, 0}},
        {"DD/MM/YYYY|h\\hmm", {"04/03/2021", "9h05"}, Expected{2021, 3, 4, 9, 5, 0}},
        {"Www DD/MM/YYYY hh:mm", {"Thu 04/03/2021 10:00"}, Expected{2021, 3, 4, 10, 0, 0}},
        {"Www, D.M.YYYY", {"thursday, 4.3.2021"}, Expected{2021, 3, 4, 0, 0, 0}},
        {"Www DD/MM/YYYY", {"Th 04/03/2021"}, std::nullopt},
        // zones
        {"YYYY-MM-DDThh:mm:ssZ", {"2021-03-04T15:00:04Z"}, Expected{2021, 3, 4, 15, 0, 4}, 0},
        {"YYYY-MM-DDThh:mm:ssZ", {"2021-03-04T15:00:04+01:00"}, Expected{2021, 3, 4, 15, 0, 4}, 3600},
        {"YYYY-MM-DDThh:mm:ssZ", {"2021-03-04T15:00:04-0530"}, Expected{2021, 3, 4, 15, 0, 4}, -19800},
        {"YYYY-MM-DD hh:mm:ss Z", {"2021-03-04 15:00:04 UTC"}, Expected{2021, 3, 4, 15, 0, 4}, 0},
        {"YYYY-MM-DD hh:mm:ss.fZ", {"2021-03-04 15:00:04.25+02"}, Expected{2021, 3, 4, 15, 0, 4}, 7200},
        {"YYYY-MM-DD hh:mm:ss Z", {"2021-03-04 15:00:04 CET"}, Expected{2021, 3, 4, 15, 0, 4}, 3600},
        {"YYYY-MM-DD hh:mm:ss Z", {"2021-07-04 15:00:04 PDT"}, Expected{2021, 7, 4, 15, 0, 4}, -25200},
        {"YYYY-MM-DD hh:mm:ss Z", {"2021-03-04 15:00:04 CST"}, std::nullopt},
        {"YYYY-MM-DD hh:mm:ss Z", {"2021-03-04 15:00:04 CETX"}, std::nullopt},
        {"YYYY-MM-DDThh:mm:ssZ", {"2021-03-04T15:00:04"}, std::nullopt},
        // several fields, time before date
        {"DD.MM.YYYY|hh:mm:ss", {"04.03.2021", " 15:00:04 "}, Expected{2021, 3, 4, 15, 0, 4}},
        {"hh:mm:ss|DD.MM.YYYY", {"10:05:06", "09.09.2013"}, Expected{2013, 9, 9, 10, 5, 6}},
        {"YYYY|M|D|h|m|s", {"2021", "3", "4", "15", "0", "4"}, Expected{2021, 3, 4, 15, 0, 4}},
        {"YYYY|JJJ|HHMM", {"2021", "63", "1800"}, Expected{2021, 3, 4, 18, 0, 0}},
        {"YYYY|JJJ|HHMM", {"2021", "63", "30"}, Expected{2021, 3, 4, 0, 30, 0}},
        {"YYYY|JJJ|HHMM", {"2021", "63", "2400"}, Expected{2021, 3, 5, 0, 0, 0}},
        {"YYYY|JJJ|HHMM", {"2021", "365", "2400"}, Expected{2022, 1, 1, 0, 0, 0}},
        {"YYYY|JJJ|HHMM", {"2020", "366", "0"}, Expected{2020, 12, 31, 0, 0, 0}},
        {"YYYY|JJJ|HHMM", {"2021", "366", "0"}, std::nullopt},
        {"YYYY|JJJ|HHMM", {"2021", "63", "1860"}, std::nullopt},
        {"YYYY|JJJ|HHMM", {"2021", "63"}, std::nullopt},
        // 24:00, impossible dates and times, leftovers
        {"YYYY-MM-DD hh:mm:ss", {"2021-02-28 24:00:00"}, Expected{2021, 3, 1, 0, 0, 0}},
        {"YYYY-MM-DD hh:mm:ss", {"2021-12-31 24:00:00"}, Expected{2022, 1, 1, 0, 0, 0}},
        {"YYYY-MM-DD hh:mm:ss", {"2021-02-28 24:00:01"}, std::nullopt},
        {"YYYY-MM-DD hh:mm:ss", {"2021-02-28 25:00:00"}, std::nullopt},
        {"YYYY-MM-DD hh:mm:ss", {"2021-02-28 23:60:00"}, std::nullopt},
        {"YYYY-MM-DD hh:mm:ss", {"2021-02-28 23:59:60"}, std::nullopt},
        {"DD.MM.YYYY", {"31.04.2021"}, std::nullopt},
        {"DD.MM.YYYY", {"29.02.2027"}, std::nullopt},
        {"DD.MM.YYYY", {"29.02.2028"}, Expected{2028, 2, 29, 0, 0, 0}},
        {"DD.MM.YYYY", {"29.02.1900"}, std::nullopt},
        {"DD.MM.YYYY", {"29.02.2000"}, Expected{2000, 2, 29, 0, 0, 0}},
        {"MM/DD/YYYY", {"13/04/2021"}, std::nullopt},
        {"DD.MM.YYYY", {"4.3.2021"}, std::nullopt},
        {"DD.MM.YYYY", {"04.03.2021x"}, std::nullopt},
        {"DD.MM.YYYY", {"04.03.20211"}, std::nullopt},
        {"DD.MM.YYYY", {""}, std::nullopt},
        {"YYYYMMDD", {"2021034"}, std::nullopt},
        {"DD-Mon-YY", {"04-Ma-21"}, std::nullopt},
        {"DD-Mon-YY", {"04-Mrz-21"}, std::nullopt},
        {"YYYY-MM-DD\\hhh", {"2021-03-04h12"}, Expected{2021, 3, 4, 12, 0, 0}},
        {"YYYY-MM-DD\\hhh", {"2021-03-04 12"}, std::nullopt},
    };
    for (const ReadCase& c : cases) {
        const TimePatternParse parse = TimePattern::parse(c.pattern);
        ASSERT_TRUE(parse.pattern) << c.pattern << ": " << parse.error;
        const std::optional<PatternTime> read = parse.pattern->read(c.fields);
        ASSERT_EQ(read.has_value(), c.time.has_value()) << describe(c);
        if (!read)
            continue;
        const DateTimeFields& f = read->fields;
        EXPECT_EQ(
            (std::vector<int>{f.year, f.month, f.day, f.hour, f.minute, f.second}),
            (std::vector<int>{c.time->year, c.time->month, c.time->day, c.time->hour, c.time->minute, c.time->second}))
            << describe(c);
        EXPECT_EQ(read->hasZone, c.zone.has_value()) << describe(c);
        EXPECT_EQ(read->zoneOffset, c.zone.value_or(0)) << describe(c);
    }
}

TEST(TimePattern, RefusesPatternsThatDoNotNameAWholeDate)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"hh:mm:ss", "the pattern names no year (YYYY or YY)"},
        {"YYYY-MM", "the pattern names no month and day (MM, M or Mon and DD or D), nor a day of the year (JJJ)"},
        {"YYYY-MM-DD|", "field 2 of the pattern is empty"},
        {"|YYYY-MM-DD", "field 1 of the pattern is empty"},
        {"YYYY-MM-DD-YY", "the pattern names a part of the date or time twice"},
        {"YYYY|JJJ|MM", "the pattern names a day of the year (JJJ) and a month or day"},
        {"YYYY-MM-DD mm", "the pattern names minutes but no hour"},
        {"YYYY-MM-DD hh:ss", "the pattern names seconds but no minutes"},
        {"YYYY-MM-DD hh:mm.f", "the pattern names a fraction (.f) but no seconds"},
        {"YYYY-MM-DD HHMM AM", "the pattern names AM/PM but no hour (h or hh)"},
        {"YYYY-MM-DD hh:mm:ssf", "a fraction is written .f or ,f (at character 20)"},
        {"YYY-MM-DD", "no token begins with Y at character 3 (YYYY, YY, JJJ, HHMM; write \\Y for the letter itself)"},
        {"YYYY-MM-DD\\", "the pattern ends in a backslash"},
        {"EPOCH hh", "EPOCH and EPOCHms stand alone for the whole date and time"},
        {"ELAPSED.f", "ELAPSED and ELAPSEDms stand alone for the whole date and time"},
        {"YYYY ELAPSEDms", "ELAPSED and ELAPSEDms stand alone for the whole date and time"},
    };
    for (const auto& [text, error] : cases) {
        const TimePatternParse parse = TimePattern::parse(text);
        EXPECT_FALSE(parse.pattern) << text;
        EXPECT_EQ(parse.error, error) << text;
    }
}

TEST(TimePattern, ReadsCountsSinceAStart)
{
    const std::vector<std::tuple<const char*, const char*, std::optional<double>>> cases{
        {"ELAPSED", "0", 0.0},
        {"ELAPSED", "12.5", 12.5},
        {"ELAPSED", " 7,25 ", 7.25},
        {"ELAPSEDms", "1500", 1.5},
        {"ELAPSEDms", "250.5", 0.2505},
        {"ELAPSED", "-1", std::nullopt},
        {"ELAPSED", "1e3", std::nullopt},
        {"ELAPSED", "", std::nullopt},
        {"ELAPSED", "12.", std::nullopt},
    };
    for (const auto& [pattern, field, seconds] : cases) {
        const TimePattern p = *TimePattern::parse(pattern).pattern;
        EXPECT_TRUE(p.readsElapsed());
        const std::optional<PatternTime> read = p.read(field);
        ASSERT_EQ(read.has_value(), seconds.has_value()) << pattern << " " << field;
        if (read) {
            EXPECT_DOUBLE_EQ(read->elapsedSeconds.value(), *seconds) << pattern << " " << field;
        }
    }
}

TEST(TimeStart, ReadsAndWritesALocalDateAndTime)
{
    const std::vector<std::pair<const char*, std::optional<TimeStart>>> cases{
        {"2021-03-14 11:05:30", TimeStart{{2021, 3, 14, 11, 5, 30}, 0}},
        {" 2021-03-14 11:05:30.25 ", TimeStart{{2021, 3, 14, 11, 5, 30}, 250000}},
        {"2021-03-14 11:05:30.1234567", TimeStart{{2021, 3, 14, 11, 5, 30}, 123456}},
        {"2021-02-29 11:05:30", std::nullopt},
        {"2021-03-14 24:00:00", std::nullopt},
        {"2021-03-14 11:05", std::nullopt},
        {"2021-03-14T11:05:30", std::nullopt},
        {"2021-03-14 11:05:30.", std::nullopt},
    };
    for (const auto& [text, start] : cases)
        EXPECT_EQ(parseTimeStart(text), start) << text;
    EXPECT_EQ(timeStartText({{2021, 3, 14, 11, 5, 30}, 250000}), "2021-03-14 11:05:30.25");
    EXPECT_EQ(timeStartText({{2021, 3, 4, 1, 5, 0}, 0}), "2021-03-04 01:05:00");
}

TEST(TimePattern, KnowsItsFieldsAndCompares)
{
    // The pattern is taken out into an object of its own, because the parse result is a temporary
    // that ends with this statement.
    const TimePattern pattern = *TimePattern::parse("DD.MM.YYYY|hh:mm:ss.fZ").pattern;
    // One bar makes two fields, which is the number of texts that a call to read has to supply.
    EXPECT_EQ(pattern.fieldCount(), 2u);
    EXPECT_EQ(pattern.text(), "DD.MM.YYYY|hh:mm:ss.fZ");
    EXPECT_TRUE(pattern.readsZone());
    EXPECT_TRUE(pattern.readsTime());
    EXPECT_TRUE(pattern.readsSeconds());
    // A date alone reads no time, although its result still has hour, minute and second set to 0.
    EXPECT_FALSE(TimePattern::parse("YYYYMMDD").pattern->readsTime());
    // Equality goes by what is read, not by the text: a fraction written .f or .fff is the same.
    // Swapping day and month, as in the next check, makes patterns differ.
    EXPECT_EQ(pattern, *TimePattern::parse("DD.MM.YYYY|hh:mm:ss.fffZ").pattern);
    EXPECT_NE(pattern, *TimePattern::parse("MM.DD.YYYY|hh:mm:ss.fZ").pattern);
    EXPECT_FALSE(timePatternHelp().empty());
}

}  // namespace
}  // namespace korvane
