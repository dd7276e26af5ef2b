/*
 * Checks the text that date formats produce for known instants, and that this text parses back to
 * the same fields. A parameterised table runs each format through three routes that must agree:
 * the string result, the buffer result, and a line writer kept across several lines. Instants are
 * rendered in the process's time zone, so a zone scope is set up before any of them is formatted.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <tuple>

#include "datetime/format_date_time.h"
#include "datetime/local_time.h"
#include "parse_at.h"
#include "tests/support/time_zone.h"

namespace korvane {
namespace {

// 2020-01-02 03:04:05 UTC.
constexpr TimeValue secondOfJanuary2020 = 1577934245;

// The format is an index into the list of formats, not an enum value, so the table can also hold
// indexes outside the list.
struct RenderCase {
    int format;
    std::string_view separator;
    std::string_view text;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the same namespace as the struct. Without it, a failing case would be shown as raw bytes.
void PrintTo(const RenderCase& c, std::ostream* os)
{
    *os << "format " << c.format << " separator '" << c.separator << "'";
}

// The format at a list index; indexes outside the list render like the first.
DateFormat formatAt(int index)
{
    return dateFormatAt(index).value_or(DateFormat::dayMonthYear);
}

class RenderTable : public testing::TestWithParam<RenderCase> {
protected:
    // Built before the test body runs and destroyed after it, so the fixed instant reads as
    // 03:04:05 in every case.
    test::ZoneScope zone{"UTC"};
};

TEST_P(RenderTable, WritesTheFormat)
{
    const RenderCase& c = GetParam();
    EXPECT_EQ(formatDateTime(secondOfJanuary2020, formatAt(c.format), c.separator), c.text);
    // The buffer form reports how many characters it wrote. The text is compared by that length,
    // so nothing here relies on a terminating zero.
    char buffer[maxDateTimeText];
    const std::size_t length = formatDateTime(secondOfJanuary2020, formatAt(c.format), c.separator, buffer);
    EXPECT_EQ(std::string_view(buffer, length), c.text);
}

// A run of lines: the date changes, stays for a new time of day, changes
// back to an earlier one. Each line reads as formatDateTime writes it alone.
TEST_P(RenderTable, TheLineWriterWritesWhatFormatDateTimeWrites)
{
    const RenderCase& c = GetParam();
    const DateFormat format = formatAt(c.format);
    // One writer serves the whole run, so anything it keeps from one line is carried into the
    // next. The last two dates of the run differ in the century alone, so a writer that compared
    // two-digit years would repeat 1999 for 2099 in the four-digit formats.
    DateTimeLineWriter lines(format, c.separator);
    const DateTimeFields run[] = {{2019, 12, 31, 23, 59, 59}, {2020, 1, 2, 3, 4, 5},    {2020, 1, 2, 23, 0, 9},
                                  {2020, 1, 2, 0, 0, 0},      {2020, 2, 2, 0, 0, 0},    {2019, 12, 31, 7, 8, 9},
                                  {1999, 12, 31, 12, 30, 0},  {2099, 12, 31, 12, 30, 0}};
    for (const DateTimeFields& f : run) {
        char alone[maxDateTimeText];
        char inRun[maxDateTimeText];
        const std::size_t aloneLength = formatDateTime(f, format, c.separator, alone);
        const std::size_t runLength = lines.write(f, inRun);
        EXPECT_EQ(std::string_view(inRun, runLength), std::string_view(alone, aloneLength))
            << f.year << "-" << f.month << "-" << f.day << " " << f.hour << ":" << f.minute << ":" << f.second;
    }
    char text[maxDateTimeText];
    // Ends on the table's own moment, straight after a line from 2099, to tie the writer to the
    // literal text and not just to the other function.
    EXPECT_EQ(std::string_view(text, lines.write({2020, 1, 2, 3, 4, 5}, text)), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    EveryFormat, RenderTable,
    testing::Values(RenderCase{0, ",", "02/01/2020,03:04:05"}, RenderCase{1, ",", "01/02/2020,03:04:05"},
                    RenderCase{2, ",", "02/01/20,03:04:05"}, RenderCase{3, " ", "01/02/20 03:04:05"},
                    RenderCase{4, ";", "2020/01/02;03:04:05"}, RenderCase{5, ",", "200102-03:04:05"},
                    RenderCase{6, ",", "20200102-03:04:05"}, RenderCase{7, ",", "20200102-030405"},
                    RenderCase{8, ",", "20200102-030405"}, RenderCase{9, ",", "20200102-030405"},
                    RenderCase{10, ",", "2020-01-02T03:04:05"}, RenderCase{11, ",", "20200102T030405"},
                    RenderCase{12, ",", "200102, 030405"},
                    // Fixed punctuation ignores the separator.
                    RenderCase{12, ";", "200102, 030405"}, RenderCase{7, " ", "20200102-030405"},
                    // Indexes outside the list render like 0.
                    RenderCase{-1, ",", "02/01/2020,03:04:05"}, RenderCase{13, "\t", "02/01/2020\t03:04:05"},
                    // An empty delimiter puts no byte between date and time.
                    RenderCase{1, "", "01/02/202003:04:05"}));

TEST(FormatDateTime, ShowsLocalTime)
{
    test::ZoneScope zone("America/New_York");
    // New York is five hours behind in January, so the date moves back a day along with the hour.
    EXPECT_EQ(formatDateTime(secondOfJanuary2020, formatAt(1), ","), "01/01/2020,22:04:05");
    // 2020-07-01 12:00:00 UTC is 08:00 under daylight saving.
    EXPECT_EQ(formatDateTime(1593604800, formatAt(6), ","), "20200701-08:00:00");
}

TEST(FormatDateTime, TwoDigitYearAndExtremeYears)
{
    test::ZoneScope zone("UTC");
    EXPECT_EQ(formatDateTime(1104537600, formatAt(2), ","), "01/01/05,00:00:00");  // 2005
    EXPECT_EQ(formatDateTime(-2208988800, formatAt(5), ","), "000101-00:00:00");   // 1900
    // This and the next instant are one second apart. The year grows to five digits where the
    // format writes it in full, and stays at its last two digits, 00, in the short format. In the
    // year -1 row the minus sign takes one of the four places.
    EXPECT_EQ(formatDateTime(253402300799, formatAt(1), ","), "12/31/9999,23:59:59");
    EXPECT_EQ(formatDateTime(253402300800, formatAt(1), ","), "01/01/10000,00:00:00");
    EXPECT_EQ(formatDateTime(253402300800, formatAt(3), ","), "01/01/00,00:00:00");
    EXPECT_EQ(formatDateTime(-62198755200, formatAt(4), ","), "-001/01/01,00:00:00");
}

TEST(FormatDateTime, ParsesBackToTheSameFields)
{
    test::ZoneScope zone("Europe/Berlin");
    // The third instant is the last second of 1999 in UTC but 00:59:59 on 1 January 2000 in
    // Berlin, so the year must come from local time.
    for (TimeValue time : {TimeValue{secondOfJanuary2020}, TimeValue{1593604800}, TimeValue{946684799}}) {
        for (int format = 0; format <= 12; ++format) {
            // Formats 8 and 9 read two columns but write one.
            std::string line = formatDateTime(time, formatAt(format), ",");
            if (format == 8 || format == 9)
                line += "," + line;
            // A value column follows the time, so the position returned by the parser can be
            // checked: it must lie past the delimiter, at the "1.5".
            line += ",1.5";
            MemoryLog log;
            DateTimeFields fields;
            const auto position = test::parseAt(line, format, fields, log);
            ASSERT_TRUE(position) << line;
            EXPECT_EQ(line.substr(*position), "1.5") << line;
            char again[maxDateTimeText];
            const std::size_t length = formatDateTime(time, formatAt(format), ",", again);
            // The length covers one rendering, so for formats 8 and 9 this compares the first of
            // the two columns.
            EXPECT_EQ(line.substr(0, length), std::string_view(again, length));
            const DateTimeFields expected = localFields(time);
            EXPECT_EQ(
                std::tie(fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second),
                std::tie(expected.year, expected.month, expected.day, expected.hour, expected.minute, expected.second))
                << line;
        }
    }
}

}  // namespace
}  // namespace korvane
