/*
 * Drives the date and time parser with whole lines and checks what it reads, where the values
 * after the time begin, and what it logs. Table rows built by ok and fails run through one
 * parameterised body, which goes through test::parseAt with a format index, as a box would. A row
 * either expects a position with six fields and an empty log, or no position with at most one
 * exact message. The tests after the tables cover a failure that stays silent, an offset across a
 * clock change, random bytes and a very long line.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <tuple>

#include "datetime/local_time.h"
#include "parse_at.h"
#include "tests/support/time_zone.h"

namespace korvane {
namespace {

// Messages are compared character for character, so their odd spelling and spacing belong to the
// expectation. The two mismatch texts differ only by the space after "ERROR-"; format 7 on a line
// ending in "N/A" must give the second one.
constexpr std::string_view mismatch = "ERROR-Date/Time format mismatch.";
constexpr std::string_view slashMismatch = "ERROR- Date/Time format mismatch.";
constexpr std::string_view noDelimiter = "FORMAT ERROR: No delmiters found after date.  Check file format.";
constexpr std::string_view badDay = "DATE ERROR: day out of range.";
constexpr std::string_view badMonth = "DATE ERROR: month out of range.";
constexpr std::string_view badYear = "DATE ERROR: year out of range.";

// Filled by position in ok and fails, so the order of the members must match the braces there.
// Whether `position` holds a value decides which half of the row is checked.
struct ParseCase {
    int format;
    std::string_view line;
    // Success: where the values start, and the fields.
    std::optional<std::size_t> position;
    // Written year, month, day, hour, minute, second whatever order the line uses: "01/02/2020" is
    // {2020, 1, 2} under format 1 but {2020, 2, 1} under format 0.
    DateTimeFields fields{};
    // Failure: the one line logged (empty for a silent failure) and whether
    // it was selected.
    std::string_view message{};
    bool selected = false;
};

// Leaves `message` and `selected` at their defaults, since a successful row must log nothing.
ParseCase ok(int format, std::string_view line, std::size_t position, DateTimeFields fields)
{
    return {format, line, position, fields};
}

ParseCase fails(int format, std::string_view line, std::string_view message)
{
    // Only the two mismatch messages are expected to be selected. The delimiter and range messages
    // are logged without selection, and an empty message also gives false here.
    const bool selected = message == mismatch || message == slashMismatch;
    return {format, line, std::nullopt, {}, message, selected};
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << "format " << c.format << " \"" << c.line << "\"";
}

class ParseTable : public testing::TestWithParam<ParseCase> {
protected:
    // A new fixture is made for each row, so the zone is set before the body runs. Rows with an
    // offset depend on it, because the parser applies offsets through the local calendar.
    test::ZoneScope zone{"UTC"};
};

TEST_P(ParseTable, GivesFieldsPositionAndMessages)
{
    const ParseCase& c = GetParam();
    // An exactly sized heap copy, so the sanitizer sees any read past the end.
    auto copy = std::make_unique<char[]>(c.line.size());
    std::copy(c.line.begin(), c.line.end(), copy.get());
    // The copy has no terminating null, so its length has to travel with the view.
    const std::string_view line(copy.get(), c.line.size());

    MemoryLog log;
    DateTimeFields fields;
    const auto position = test::parseAt(line, c.format, fields, log);

    // Two empty optionals compare equal, so this covers failures too. It must stop the row on a
    // difference, because the branches below look only at the expected position and take the
    // result to agree with it.
    ASSERT_EQ(position, c.position);
    if (c.position) {
        EXPECT_TRUE(log.lines.empty());
        const auto& e = c.fields;
        // Compares all six fields as one tuple, so a failure prints both sides together.
        EXPECT_EQ(std::tie(fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second),
                  std::tie(e.year, e.month, e.day, e.hour, e.minute, e.second));
        return;
    }
    // A failure with no message must leave the log empty, as with format 9 on "20200102-102030",
    // where the second column is absent.
    if (c.message.empty()) {
        EXPECT_TRUE(log.lines.empty());
        return;
    }
    // Stops here unless there is exactly one line, since the next check reads element 0.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], c.message);
    // The selection is the index of a logged line: 0 for the only line, -1 when nothing is
    // selected.
    EXPECT_EQ(log.selected, c.selected ? 0 : -1);
}

// The position is the index just after the separator that follows the time. In "01/02/2020
// 10:20:30,1.5" the comma is at 19, so values start at 20; without seconds, "01/02/2020,10:20,7"
// gives 17. A line end does not count as a separator, so "10:20:30\r\n" with nothing after it
// fails. When several fields are out of range the day is reported first: "00/00/1800" gives the
// day message. For two-digit years, 49 is read as 2049 and 95 as 1995, while 51 is refused.
INSTANTIATE_TEST_SUITE_P(
    SlashFormats, ParseTable,
    testing::Values(ok(1, "01/02/2020 10:20:30,1.5,2.5", 20, {2020, 1, 2, 10, 20, 30}),
                    ok(1, "01/02/2020 10:20:30,1.5\r\n", 20, {2020, 1, 2, 10, 20, 30}),
                    // The time in the next column, seconds left out.
                    ok(0, "01/02/2020,10:20,7", 17, {2020, 2, 1, 10, 20, 0}),
                    ok(0, "01/02/2020\t10:20:30\t5", 20, {2020, 2, 1, 10, 20, 30}),
                    ok(1, "01/02/2020 10:20:30;1", 20, {2020, 1, 2, 10, 20, 30}),
                    ok(1, "  01/02/2020 10:20:30,1", 22, {2020, 1, 2, 10, 20, 30}),
                    // A ":" at index 21 or later moves the start there.
                    ok(0, "01/02/2020 10:00:00, 03/04/2021 11:00:00,5", 41, {2021, 4, 3, 11, 0, 0}),
                    // The two-digit-year rule goes by value, not by the format's name.
                    ok(2, "03/04/95 00:00:00,1", 18, {1995, 4, 3, 0, 0, 0}),
                    ok(2, "03/04/49 00:00:00,1", 18, {2049, 4, 3, 0, 0, 0}),
                    ok(0, "03/04/20 00:00:00,1", 18, {2020, 4, 3, 0, 0, 0}),
                    ok(3, "03/04/2020 00:00:00,1", 20, {2020, 3, 4, 0, 0, 0}),
                    ok(0, "03/04/1999 00:00:00,1", 20, {1999, 4, 3, 0, 0, 0}),
                    ok(4, "2020/01/02 10:00:00,1", 20, {2020, 1, 2, 10, 0, 0}),
                    // Month lengths are not checked; hours are passed on as read.
                    ok(0, "31/02/2020 00:00:00,1", 20, {2020, 2, 31, 0, 0, 0}),
                    ok(0, "01/02/2020 27:99:99,1", 20, {2020, 2, 1, 27, 99, 99}),
                    fails(2, "03/04/51 00:00:00,1", badYear), fails(4, "20/01/02 10:00:00,1", badYear),
                    fails(0, "32/01/2020 00:00:00,1", badDay), fails(0, "01/13/2020 00:00:00,1", badMonth),
                    fails(0, "00/00/1800 00:00:00,1", badDay), fails(0, "9999999999/1/2020 0:0,1", badDay),
                    // Cannot be read: no second "/", no ":" after the hour.
                    fails(1, "01/02", mismatch), fails(1, "01/02,2020 10:20:30", mismatch),
                    fails(1, "01/02/2020 10", mismatch), fails(1, "01/02/2020", mismatch),
                    // No delimiter after the time.
                    fails(1, "01/02/2020 10:20:30", noDelimiter), fails(1, "01/02/2020,10:20:30\r\n", noDelimiter),
                    // Family and selection mismatches.
                    fails(0, "20200102-102030,1", mismatch), fails(-1, "01/02/2020 10:20:30,1", mismatch),
                    fails(13, "01/02/2020 10:20:30,1", mismatch), fails(7, "20200102-102030,N/A", slashMismatch)));

// Formats 8 and 9 read the same line of two stamps: 8 takes the first time (10:20:30), 9 the
// second (11:20:30), and both start the values at 32, after the second stamp. When the second
// column is absent, 8 reports a lacking delimiter and 9 fails silently. Format 5 takes the time
// with or without colons, which moves the start from 16 to 14. With two or three commas after the
// time the start is 17 in both cases, because one empty column at most is skipped.
INSTANTIATE_TEST_SUITE_P(FixedFormats, ParseTable,
                         testing::Values(ok(6, "20200102-10:20:30,1.5", 18, {2020, 1, 2, 10, 20, 30}),
                                         ok(7, "20200102-102030,1.5", 16, {2020, 1, 2, 10, 20, 30}),
                                         ok(5, "200102-10:20:30;1.5", 16, {2020, 1, 2, 10, 20, 30}),
                                         ok(5, "950102-102030\t1.5", 14, {1995, 1, 2, 10, 20, 30}),
                                         ok(8, "20200102-102030,20200102-112030,1.5", 32, {2020, 1, 2, 10, 20, 30}),
                                         ok(9, "20200102-102030,20200102-112030,1.5", 32, {2020, 1, 2, 11, 20, 30}),
                                         ok(9, "x, 20200102-112030,1.5", 19, {2020, 1, 2, 11, 20, 30}),
                                         ok(12, "200102, 102030,1.5", 15, {2020, 1, 2, 10, 20, 30}),
                                         ok(12, "200102,102030,1.5", 14, {2020, 1, 2, 10, 20, 30}),
                                         ok(11, "20200102T102030Z,1.5", 17, {2020, 1, 2, 10, 20, 30}),
                                         // The empty column after the date is skipped once, not twice.
                                         ok(7, "20200102-102030,,1.5", 17, {2020, 1, 2, 10, 20, 30}),
                                         ok(7, "20200102-102030,,,1.5", 17, {2020, 1, 2, 10, 20, 30}),
                                         ok(7, "20200102-102030,1.5\r\n", 16, {2020, 1, 2, 10, 20, 30}),
                                         // A short date reads what lies at each position: month "-," is 0.
                                         fails(7, "2020-,1", badMonth), fails(6, "20200102 102030,1", mismatch),
                                         fails(9, "20200102-102030", ""), fails(7, "20200102-102030", noDelimiter),
                                         fails(8, "20200102-102030,1.5", noDelimiter), fails(12, "200102", noDelimiter),
                                         fails(7, "20201302-102030,1", badMonth),
                                         fails(7, "21000102-102030,1", badYear)));

// The offset is added to the time read: 03:04:05 with +05:00 becomes 08:04:05, and with -05:00
// becomes 22:04:05 on the day before. Offset minutes may reach 60, so +05:60 gives 09:04:05.
// Offsets such as +15:00, -13:00 and +05:61 leave the fields as read, yet their text is still
// passed over and the values start at 26.
INSTANTIATE_TEST_SUITE_P(ZoneOffsets, ParseTable,
                         testing::Values(ok(10, "2020-01-02T03:04:05,1", 20, {2020, 1, 2, 3, 4, 5}),
                                         ok(10, "2020-01-02T03:04:05Z,1", 21, {2020, 1, 2, 3, 4, 5}),
                                         ok(10, "2020-01-02T030405Z,1", 19, {2020, 1, 2, 3, 4, 5}),
                                         ok(10, "2020-01-02T03:04:05-05:00,1", 26, {2020, 1, 1, 22, 4, 5}),
                                         ok(10, "2020-01-02T03:04:05+05:00,1", 26, {2020, 1, 2, 8, 4, 5}),
                                         ok(10, "2020-01-02T03:04:05+05:60,1", 26, {2020, 1, 2, 9, 4, 5}),
                                         ok(10, "2020-01-02T03:04:05+05:30,1", 26, {2020, 1, 2, 8, 34, 5}),
                                         ok(10, "2020-01-02T03:04:05+14:00,1", 26, {2020, 1, 2, 17, 4, 5}),
                                         ok(10, "2020-01-02T03:04:05+15:00,1", 26, {2020, 1, 2, 3, 4, 5}),
                                         ok(10, "2020-01-02T03:04:05-13:00,1", 26, {2020, 1, 2, 3, 4, 5}),
                                         ok(10, "2020-01-02T03:04:05+05:61,1", 26, {2020, 1, 2, 3, 4, 5}),
                                         // Out-of-range fields without an offset reach the range checks.
                                         fails(10, "2020-13-02T03:04:05+15:00,1", badMonth),
                                         fails(10, "2051-01-02T03:04:05+01:00,1", badYear)));

// Each line pairs an accepted offset with a time that cannot be converted: month 13, day 32, hour
// 24, minute 60, second 60, or a moment before 1970. The 1969 line is refused although adding its
// hour would land exactly on 1970-01-01 00:00:00. With an offset that is not applied, month 13
// gives the month message instead, as the table above expects.
TEST(ParseDateTime, InvalidTimeBeforeAnOffsetSaysSoSilently)
{
    test::ZoneScope zone("UTC");
    for (std::string_view line :
         {"2020-13-02T03:04:05+05:00,1", "2020-01-32T03:04:05+05:00,1", "1969-12-31T23:00:00+01:00,1",
          "2020-01-02T24:00:00-01:00,1", "2020-01-02T03:60:00+01:00,1", "2020-01-02T03:04:60+01:00,1"}) {
        DateTimeFields fields;
        EXPECT_EQ(parseDateTime(line, DateFormat::isoWithZone, fields).outcome, DateParseOutcome::invalidTime) << line;
        // The empty text is what makes parseAt skip the log for this outcome.
        EXPECT_TRUE(parseFailureMessage(DateParseOutcome::invalidTime).empty());
    }
}

TEST(ParseDateTime, OffsetGoesThroughTheLocalCalendar)
{
    // The zone matters here: on this date Berlin clocks jump from 02:00 to 03:00. Under UTC the
    // same line would give 02:30.
    test::ZoneScope zone("Europe/Berlin");
    MemoryLog log;
    DateTimeFields fields;
    // 01:30 CET plus one hour is 03:30 CEST: the skipped hour is stepped over.
    ASSERT_TRUE(test::parseAt("2020-03-29T01:30:00+01:00,1", 10, fields, log));
    EXPECT_EQ(fields.day, 29);
    EXPECT_EQ(fields.hour, 3);
    EXPECT_EQ(fields.minute, 30);
}

// Runs 4000 random lines through 15 indexes each, 60,000 parses, and checks only rules that hold
// for any input.
TEST(ParseDateTime, SurvivesGarbageInEveryFormat)
{
    test::ZoneScope zone("UTC");
    // A fixed seed gives the same lines on each run, so a failure can be repeated.
    std::mt19937 random(12345);
    static constexpr char symbols[] = "0123456789/:-,; \t\r\nTZ+\0\xff";
    // The length is passed because the symbols contain a null byte, at which a plain conversion
    // would stop. Subtracting 1 drops only the terminator and keeps the null and the \xff after
    // it.
    const std::string alphabet(symbols, sizeof symbols - 1);
    for (int round = 0; round < 4000; ++round) {
        // Lengths run from 0 to 47, so empty lines are tried as well.
        const std::size_t length = random() % 48;
        auto buffer = std::make_unique<char[]>(length + 1);
        for (std::size_t i = 0; i < length; ++i)
            buffer[i] = alphabet[random() % alphabet.size()];
        const std::string_view line(buffer.get(), length);
        // Goes one index past each end of the format list, so the refusal of a bad index is
        // covered too.
        for (int format = -1; format <= 13; ++format) {
            MemoryLog log;
            DateTimeFields fields;
            // parseAt writes this on success and on failure alike, so the check at the end of the
            // loop is valid for both.
            DateParseOutcome outcome{};
            const auto position = test::parseAt(line, format, fields, log, &outcome);
            if (position) {
                // Equality is allowed: a separator may be the last character, leaving no values
                // after it.
                EXPECT_LE(*position, line.size());
            } else {
                EXPECT_LE(log.lines.size(), 1u);
            }
            // Only the format that reads zone offsets may report this outcome.
            if (outcome == DateParseOutcome::invalidTime) {
                EXPECT_EQ(format, 10);
            }
        }
    }
}

TEST(ParseDateTime, OverlongLine)
{
    // The prefix is 20 characters with its comma at index 19, so the values start at 20. The
    // 1,048,576 nines that follow hold no ":" that could move the start.
    std::string line = "01/02/2020 10:20:30,";
    line.append(1 << 20, '9');
    MemoryLog log;
    DateTimeFields fields;
    EXPECT_EQ(test::parseAt(line, 1, fields, log), 20u);
}

}  // namespace
}  // namespace korvane
