/*
 * Checks that a clock correction survives the trip from text to value and back, and that applying
 * one to wall-clock fields yields the right UTC instant. The text tests feed tables of strings to
 * the reader and compare kind, shift, saved form, description or refusal message. The instant
 * tests turn their correction strings into values through the same reader, so a reading error
 * shows up there too. Results also depend on the process's time zone, so a zone scope has to be
 * alive before a local or standard-time conversion runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "datetime/civil_calendar.h"
#include "datetime/clock_correction.h"
#include "datetime/local_time.h"
#include "datetime/zone_lookup.h"
#include "tests/datetime/system_offset.h"
#include "tests/support/time_zone.h"

namespace korvane {
namespace {

using std::chrono::seconds;
using test::utc;

// A refused text is reported without stopping the test, with the reader's own problem message, and
// a default correction stands in for the result. The table loops therefore carry on to their next
// case, and a bad text can cause follow-on failures in the checks after it.
ClockCorrection parsed(std::string_view text)
{
    const ClockCorrectionParse read = readClockCorrection(text);
    EXPECT_TRUE(read.correction) << text << ": " << read.problem;
    return read.correction.value_or(ClockCorrection{});
}

TEST(ClockCorrectionText, ReadsEveryFormAndWritesItBack)
{
    // The saved form may differ from the text read, because writing normalises it. "+1:00:00" is
    // saved as "+01:00:00", "Standard" as "standard" and "utc" as "UTC".
    struct Case {
        const char* text;
        ClockCorrectionKind kind;
        seconds shift;
        const char* savedAs;
        const char* described;
    };
    // Hours may take one to six digits here, while minutes and seconds take two. The longest case
    // is 123456 * 3600 + 3599 = 444445199 seconds, negated as a whole, so the sign covers the
    // minutes and seconds as well as the hours. Kinds other than a shift report a shift of zero.
    const Case cases[] = {
        {"+00:02:30", ClockCorrectionKind::shift, seconds(150), "+00:02:30", "clock shifted by +00:02:30"},
        {"-00:02:30", ClockCorrectionKind::shift, seconds(-150), "-00:02:30", "clock shifted by -00:02:30"},
        {"+1:00:00", ClockCorrectionKind::shift, seconds(3600), "+01:00:00", "clock shifted by +01:00:00"},
        {"-123456:59:59", ClockCorrectionKind::shift, seconds(-(123456LL * 3600 + 3599)), "-123456:59:59",
         "clock shifted by -123456:59:59"},
        {"+00:00:00", ClockCorrectionKind::shift, seconds(0), "+00:00:00", "clock shifted by +00:00:00"},
        {"standard", ClockCorrectionKind::standardTime, seconds(0), "standard", "read as standard time all year"},
        {"Standard", ClockCorrectionKind::standardTime, seconds(0), "standard", "read as standard time all year"},
        {"UTC", ClockCorrectionKind::zone, seconds(0), "UTC", "read as wall-clock time of UTC"},
        {"utc", ClockCorrectionKind::zone, seconds(0), "UTC", "read as wall-clock time of UTC"},
        {"Europe/Berlin", ClockCorrectionKind::zone, seconds(0), "Europe/Berlin",
         "read as wall-clock time of Europe/Berlin"},
        {"none", ClockCorrectionKind::none, seconds(0), "none", "no clock correction"},
    };
    for (const Case& c : cases) {
        const ClockCorrection correction = parsed(c.text);
        EXPECT_EQ(correction.kind(), c.kind) << c.text;
        EXPECT_EQ(correction.shift(), c.shift) << c.text;
        EXPECT_EQ(clockCorrectionText(correction), c.savedAs) << c.text;
        EXPECT_EQ(describeClockCorrection(correction), c.described) << c.text;
        // Reading the saved form again must give an equal correction, or a stored setting would
        // change its meaning when it is loaded.
        EXPECT_EQ(parsed(clockCorrectionText(correction)), correction) << c.text;
        // The short form of the reader has to agree with the one that also explains its refusals.
        EXPECT_EQ(parseClockCorrection(c.text), correction) << c.text;
    }
    // Equality has to look at the zone as well as the kind, and at the kind as well as the shift:
    // both corrections in the next check shift by zero seconds, yet one is a shift and the other
    // is none.
    EXPECT_NE(parsed("Europe/Berlin"), parsed("Europe/Paris"));
    EXPECT_NE(parsed("+00:00:00"), parsed("none"));
}

TEST(ClockCorrectionText, RefusesWhatItCannotReadAndSaysWhy)
{
    const std::string forms = "expected +hh:mm:ss, -hh:mm:ss, standard, UTC or a time-zone name such as Europe/Berlin";
    const std::string notAShift = " is not a clock shift: expected +hh:mm:ss or -hh:mm:ss";
    struct Case {
        const char* text;
        std::string problem;
    };
    // The start of the text picks the message. A leading sign commits the reader to a shift, so
    // "+2:30" is told about the shift form; a bare digit is told that the sign is missing; other
    // text is judged as a zone name. "Mars/Olympus" is well formed as a name and fails at the
    // lookup, which is why its message gives the folder, while "../etc/passwd" is refused for its
    // form. The trailing space in "+00:02:30 " is refused, not trimmed.
    const Case cases[] = {
        {"", "no clock correction given: " + forms},
        {"00:02:30", "'00:02:30' is not a clock correction: a shift needs its sign (+00:02:30 or -00:02:30)"},
        {"+2:30", "'+2:30'" + notAShift},
        {"+00:60:00", "'+00:60:00'" + notAShift},
        {"+00:00:60", "'+00:00:60'" + notAShift},
        {"+00:2:30", "'+00:2:30'" + notAShift},
        {"+00:02:30 ", "'+00:02:30 '" + notAShift},
        {"+1234567:00:00", "'+1234567:00:00'" + notAShift},
        {"+:00:00", "'+:00:00'" + notAShift},
        {"--00:02:30", "'--00:02:30'" + notAShift},
        {"+0x:02:30", "'+0x:02:30'" + notAShift},
        {"-", "'-'" + notAShift},
        {"Mars/Olympus", "no time zone named 'Mars/Olympus' in " + systemZoneFolder().string()},
        {"../etc/passwd", "'../etc/passwd' is not a time-zone name (such as Europe/Berlin)"},
        {"standard time", "'standard time' is not a time-zone name (such as Europe/Berlin)"},
    };
    for (const Case& c : cases) {
        const ClockCorrectionParse read = readClockCorrection(c.text);
        EXPECT_FALSE(read.correction) << c.text;
        EXPECT_EQ(read.problem, c.problem) << c.text;
        EXPECT_FALSE(parseClockCorrection(c.text)) << c.text;
    }
}

TEST(ClockCorrectionText, StandardTimeNamesItsOffsetAtAnInstant)
{
    struct Case {
        const char* zone;
        TimeValue at;
        const char* described;
    };
    // The July rows tell the standard offset from the one in force: Berlin's clocks show UTC+02:00
    // then, but the text must say +01:00. Lord Howe is the reverse, with its summer in January,
    // when clocks show +11:00 and the standard offset is +10:30. Seconds appear in the offset when
    // it has some, as in the 1850 row.
    const Case cases[] = {
        {"Europe/Berlin", utc(2024, 7, 1), "read as standard time (UTC+01:00)"},
        {"Europe/Berlin", utc(2024, 1, 1), "read as standard time (UTC+01:00)"},
        {"America/New_York", utc(2024, 7, 1), "read as standard time (UTC-05:00)"},
        {"Australia/Lord_Howe", utc(2024, 1, 1), "read as standard time (UTC+10:30)"},
        {"Asia/Kathmandu", utc(2024, 1, 1), "read as standard time (UTC+05:45)"},
        {"UTC", utc(2024, 7, 1), "read as standard time (UTC+00:00)"},
        {"Europe/Berlin", utc(1850, 1, 1), "read as standard time (UTC+00:53:28)"},  // local mean time
    };
    for (const Case& c : cases) {
        // A standard-time correction is built without a zone, so the description takes the zone
        // from the process. The scope must be set before the call.
        test::ZoneScope zone(c.zone);
        EXPECT_EQ(describeClockCorrection(ClockCorrection::standardTime(), c.at), c.described) << c.zone;
    }
}

// One conversion to check: the fields as a logger wrote them, the correction to apply, and the
// instant that must result in UTC.
struct InstantCase {
    const char* zone;  // the process's zone
    DateTimeFields wall;
    const char* correction;
    TimeValue expected;
    const char* what;
};

// Sets the zone afresh for every row, so rows of different zones can share a table. The
// conversion's result is optional, and an empty one compares unequal to the expected instant, so a
// failed conversion is reported like a wrong one.
void expectInstants(const std::vector<InstantCase>& cases)
{
    for (const InstantCase& c : cases) {
        test::ZoneScope zone(c.zone);
        EXPECT_EQ(correctedInstant(c.wall, parsed(c.correction)), c.expected) << c.zone << ", " << c.what;
    }
}

TEST(CorrectedInstant, ShiftMovesTheLocalInstantExactly)
{
    // The fields become an instant first and the shift is added to that, not to the fields.
    // Berlin's 01:59 on 29 March 2020 is 00:59 UTC; 150 seconds later is 01:01:30 UTC, which local
    // clocks show as 03:01:30. Shifting the fields instead would give 02:01:30, a time that day
    // does not have.
    expectInstants({
        {"Europe/Berlin", {2021, 12, 31, 23, 58, 0}, "+00:02:30", utc(2021, 12, 31, 23, 0, 30), "into a new year"},
        {"Europe/Berlin", {2024, 2, 29, 23, 59, 59}, "+00:00:01", utc(2024, 2, 29, 23), "leap day into March"},
        {"Europe/Berlin", {2024, 3, 1, 0, 1, 0}, "-00:02:30", utc(2024, 2, 29, 22, 58, 30), "back into February"},
        {"Europe/Berlin", {2020, 6, 30, 23, 0, 0}, "+01:00:00", utc(2020, 6, 30, 22), "into July"},
        {"Europe/Berlin", {2024, 2, 28, 12, 0, 0}, "+48:00:00", utc(2024, 3, 1, 11), "two days"},
        {"Europe/Berlin", {2020, 3, 29, 1, 59, 0}, "+00:02:30", utc(2020, 3, 29, 1, 1, 30), "over the skipped hour"},
        {"Europe/Berlin", {2020, 3, 29, 3, 1, 0}, "-00:02:30", utc(2020, 3, 29, 0, 58, 30), "back over it"},
        {"Europe/Berlin",
         {2020, 10, 25, 2, 59, 0},
         "+00:02:30",
         utc(2020, 10, 25, 1, 1, 30),
         "from the first 02:59 into the second 02:01"},
        {"Europe/Berlin",
         {2020, 10, 25, 3, 0, 0},
         "-00:02:30",
         utc(2020, 10, 25, 1, 57, 30),
         "back into the repeated hour"},
        {"America/New_York", {2020, 3, 8, 1, 58, 0}, "+00:02:30", utc(2020, 3, 8, 7, 0, 30), "over the skipped hour"},
        {"America/New_York", {2020, 11, 1, 1, 30, 0}, "-00:45:00", utc(2020, 11, 1, 4, 45), "from the first 01:30"},
        {"America/New_York", {2020, 12, 31, 23, 59, 0}, "+00:02:00", utc(2021, 1, 1, 5, 1), "into a new year"},
        {"America/New_York", {2021, 1, 31, 23, 59, 0}, "+00:01:00", utc(2021, 2, 1, 5, 0), "into February"},
    });
}

TEST(CorrectedInstant, StandardTimeIgnoresDaylightSaving)
{
    // The standard offset is subtracted whatever the season: 12:00 in Berlin in July gives 11:00
    // UTC, where a local reading would give 10:00. Skipped and repeated local times need no
    // special choice, since 02:30 minus one hour is 01:30 UTC on both nights.
    expectInstants({
        {"Europe/Berlin", {2024, 7, 1, 12, 0, 0}, "standard", utc(2024, 7, 1, 11), "summer: an hour after local"},
        {"Europe/Berlin", {2024, 1, 15, 12, 0, 0}, "standard", utc(2024, 1, 15, 11), "winter: as local"},
        {"Europe/Berlin", {2024, 3, 31, 2, 30, 0}, "standard", utc(2024, 3, 31, 1, 30), "locally skipped"},
        {"Europe/Berlin", {2024, 10, 27, 2, 30, 0}, "standard", utc(2024, 10, 27, 1, 30), "locally repeated"},
        {"Europe/Berlin", {2024, 12, 31, 23, 30, 0}, "standard", utc(2024, 12, 31, 22, 30), "new year's eve"},
        {"America/New_York", {2024, 7, 4, 12, 0, 0}, "standard", utc(2024, 7, 4, 17), "summer"},
        {"America/New_York", {2024, 3, 10, 2, 30, 0}, "standard", utc(2024, 3, 10, 7, 30), "locally skipped"},
        {"America/New_York", {2024, 11, 3, 1, 30, 0}, "standard", utc(2024, 11, 3, 6, 30), "locally repeated"},
        {"Australia/Lord_Howe", {2024, 1, 15, 12, 0, 0}, "standard", utc(2024, 1, 15, 1, 30), "summer"},
        {"Australia/Lord_Howe", {2024, 7, 15, 12, 0, 0}, "standard", utc(2024, 7, 15, 1, 30), "winter"},
        {"UTC", {2024, 7, 1, 12, 0, 0}, "standard", utc(2024, 7, 1, 12), "no daylight saving at all"},
    });
}

TEST(CorrectedInstant, ZoneWallClockDoesNotDependOnTheLocalZone)
{
    // The expectations are the same under three unrelated process zones, so a conversion that
    // leaked the local offset would fail under at least one of them.
    for (const char* local : {"Asia/Tokyo", "America/New_York", "UTC"}) {
        expectInstants({
            {local, {2024, 7, 1, 12, 0, 0}, "UTC", utc(2024, 7, 1, 12), "UTC"},
            {local, {2024, 7, 1, 12, 0, 0}, "Europe/Berlin", utc(2024, 7, 1, 10), "summer"},
            {local, {2020, 3, 29, 2, 30, 0}, "Europe/Berlin", utc(2020, 3, 29, 1, 30), "skipped: 03:30 CEST"},
            {local, {2020, 10, 25, 2, 30, 0}, "Europe/Berlin", utc(2020, 10, 25, 0, 30), "repeated: the first"},
            {local, {2020, 11, 1, 1, 30, 0}, "America/New_York", utc(2020, 11, 1, 5, 30), "repeated: the first"},
            {local, {2024, 10, 6, 2, 15, 0}, "Australia/Lord_Howe", utc(2024, 10, 5, 15, 45), "skipped half hour"},
            // Fields out of range are normalised: 31 April is 1 May.
            {local, {2024, 4, 31, 12, 0, 0}, "Europe/Berlin", utc(2024, 5, 1, 10), "31 April"},
        });
    }
}

TEST(CorrectedInstant, NoCorrectionIsLocalTime)
{
    test::ZoneScope zone("America/New_York");
    // The fields are a skipped time, a repeated time and an ordinary summer time, so the
    // uncorrected path must also share the local conversion's choices at the clock changes.
    for (const DateTimeFields& f : {DateTimeFields{2020, 3, 8, 2, 30, 0}, DateTimeFields{2020, 11, 1, 1, 30, 0},
                                    DateTimeFields{2024, 7, 4, 12, 0, 0}})
        EXPECT_EQ(correctedInstant(f, ClockCorrection{}), makeLocalTime(f));
}

// Read as standard time, a logger's minutes stay a minute apart through the
// nights the local clocks change, where local readings jump or repeat.
TEST(CorrectedInstant, StandardTimeMinutesStayEvenlySpacedThroughLocalChanges)
{
    for (const char* zone : {"Europe/Berlin", "America/New_York", "Australia/Lord_Howe"}) {
        test::ZoneScope scope(zone);
        // These months hold the 2024 changes of all three zones: March and October for Berlin,
        // March and November for New York, April and October for Lord Howe.
        for (const int month : {3, 4, 10, 11}) {
            const std::int64_t start = wallClockSeconds(2024, month, 1, 0, 0, 0);
            // Starts empty for each month, so the first minute is not compared with the last one
            // of the month before.
            std::optional<TimeValue> previous;
            // Covers 31 days whatever the month, so April and November run on into the first day
            // of the next month.
            for (std::int64_t minute = 0; minute < 31 * 24 * 60; minute += 1) {
                const std::int64_t wall = start + minute * 60;
                // Splits the running count into a calendar day and a second within it, from 0 to
                // 86399, so the fields handed over are in range and the test does not lean on
                // normalisation.
                const std::int64_t days = floorDiv(wall, 86400);
                const CivilDate date = civilFromDays(days);
                const auto secondOfDay = static_cast<std::int32_t>(wall - days * 86400);
                const DateTimeFields fields{static_cast<std::int32_t>(date.year),
                                            static_cast<std::int32_t>(date.month),
                                            static_cast<std::int32_t>(date.day),
                                            secondOfDay / 3600,
                                            secondOfDay / 60 % 60,
                                            0};
                const auto instant = correctedInstant(fields, ClockCorrection::standardTime());
                ASSERT_TRUE(instant);
                if (previous) {
                    ASSERT_EQ(*instant - *previous, 60) << zone << " wall " << wall;
                }
                previous = instant;
            }
        }
    }
}

TEST(CorrectedInstant, UnrepresentableTimeGivesNothing)
{
    test::ZoneScope zone("UTC");
    // Year and month are both at the integer limit, so the conversion has to return nothing
    // instead of wrapping round to some plausible instant. The three corrections take the local,
    // shifted and standard-time paths.
    const DateTimeFields far{INT32_MAX, INT32_MAX, 1, 0, 0, 0};
    for (const char* correction : {"none", "+00:02:30", "standard"})
        EXPECT_FALSE(correctedInstant(far, parsed(correction))) << correction;
}

}  // namespace
}  // namespace korvane
