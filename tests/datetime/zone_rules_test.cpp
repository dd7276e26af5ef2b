/*
 * Checks time zones read from TZif files: the offset in force at an instant, and the instant meant
 * by a wall-clock time. Two parameterized suites load zones by name and compare them with the
 * system's own answers while a ZoneScope is in place. The other tests compare with fixed values,
 * using system zones or files that tzifBytes builds from a TzifSpec. The lookup tests write such
 * files into temporary folders and check which names and files are refused.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "datetime/civil_calendar.h"
#include "datetime/local_time.h"
#include "datetime/zone_lookup.h"
#include "datetime/zone_rules.h"
#include "tests/datetime/system_offset.h"
#include "tests/datetime/tzif_builder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/time_zone.h"

namespace korvane {
namespace {

using test::utc;

// A failed lookup is recorded as a non-fatal failure with its problem text and null comes back, so
// callers must assert on the pointer before they use it.
std::shared_ptr<const ZoneRules> systemZone(const char* name)
{
    ZoneLookup found = lookUpZone(name);
    EXPECT_TRUE(found.zone) << name << ": " << found.problem;
    return found.zone;
}

// GoogleTest accepts only letters, digits and underscores in parameter names, so slashes and
// hyphens become underscores: Australia/Lord_Howe gives Australia_Lord_Howe. Other characters pass
// through unchanged.
std::string zoneTestName(const char* zone)
{
    std::string name = zone;
    for (char& c : name) {
        if (c == '/' || c == '-')
            c = '_';
    }
    return name;
}

class ZoneAgainstTheSystem : public testing::TestWithParam<const char*> {};

// Read from the same files, the zone gives the system's offsets from 1850 to
// 2150: the listed changes, and the rule after them (past 2037 here).
TEST_P(ZoneAgainstTheSystem, OffsetsAgreeOverThreeCenturies)
{
    const auto zone = systemZone(GetParam());
    ASSERT_TRUE(zone);
    test::ZoneScope scope(GetParam());
    // The step is 31 h 17 min 3 s, or 112623 seconds. As that is no whole number of days, the
    // samples drift through the times of day; some 84,000 of them cover the three centuries.
    for (TimeValue t = utc(1850, 1, 1); t < utc(2150, 1, 1); t += 31 * 3600 + 17 * 60 + 3)
        ASSERT_EQ(zone->offsetAt(t), test::systemOffsetAt(t)) << GetParam() << " at " << t;
}

INSTANTIATE_TEST_SUITE_P(Zones, ZoneAgainstTheSystem,
                         testing::Values("Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "Europe/Dublin",
                                         "America/Nuuk", "Antarctica/Troll", "Pacific/Chatham", "Africa/Casablanca",
                                         "Pacific/Apia", "Europe/Moscow", "Asia/Kolkata", "America/Sao_Paulo"),
                         [](const testing::TestParamInfo<const char*>& info) { return zoneTestName(info.param); });

struct WallClockCase {
    const char* zone;
    DateTimeFields dayBefore;
};

// GoogleTest finds this overload through the argument's namespace; without it a failing case would
// be shown as raw bytes.
void PrintTo(const WallClockCase& c, std::ostream* out)
{
    *out << c.zone << " from " << c.dayBefore.year << "-" << c.dayBefore.month << "-" << c.dayBefore.day;
}

class ZoneWallClock : public testing::TestWithParam<WallClockCase> {};

// Every wall-clock minute of three days around a change reads as the system
// reads the same time as local time with TZ set to the zone (makeLocalTime),
// the skipped and the repeated hour included.
TEST_P(ZoneWallClock, ReadsAsTheSystemReadsLocalTime)
{
    const auto zone = systemZone(GetParam().zone);
    ASSERT_TRUE(zone);
    test::ZoneScope scope(GetParam().zone);
    const DateTimeFields& first = GetParam().dayBefore;
    // Wall-clock seconds count days of exactly 86400 seconds without regard to zones, so a skipped
    // or repeated time has one number like the others. The loop makes 4320 one-minute steps per
    // case.
    const std::int64_t start = wallClockSeconds(first.year, first.month, first.day, 0, 0, 0);
    for (std::int64_t wall = start; wall < start + 3 * 86400; wall += 60) {
        const std::int64_t days = floorDiv(wall, 86400);
        const CivilDate date = civilFromDays(days);
        // The rest after rounding down lies between 0 and 86399. For example 9000 gives hour 2 and
        // minute 9000 / 60 % 60 = 30.
        const auto secondOfDay = static_cast<std::int32_t>(wall - days * 86400);
        const DateTimeFields fields{static_cast<std::int32_t>(date.year),
                                    static_cast<std::int32_t>(date.month),
                                    static_cast<std::int32_t>(date.day),
                                    secondOfDay / 3600,
                                    secondOfDay / 60 % 60,
                                    0};
        ASSERT_EQ(zone->instantOfWallClock(wall), makeLocalTime(fields)) << GetParam().zone << " wall " << wall;
    }
}

// The cases from 2040 onwards lie past the listed changes, so the closing rule has to answer them.
// For Apia the third day of the walk, 30 December 2011, did not exist there.
INSTANTIATE_TEST_SUITE_P(
    Changes, ZoneWallClock,
    testing::Values(WallClockCase{"Europe/Berlin", {2020, 3, 28}}, WallClockCase{"Europe/Berlin", {2020, 10, 24}},
                    WallClockCase{"Europe/Berlin", {2045, 3, 25}}, WallClockCase{"Europe/Berlin", {2045, 10, 28}},
                    WallClockCase{"America/New_York", {2020, 3, 7}}, WallClockCase{"America/New_York", {2020, 10, 31}},
                    WallClockCase{"America/New_York", {2050, 11, 5}},
                    WallClockCase{"Australia/Lord_Howe", {2024, 4, 6}},
                    WallClockCase{"Australia/Lord_Howe", {2044, 10, 1}}, WallClockCase{"America/Nuuk", {2040, 3, 24}},
                    WallClockCase{"Europe/Moscow", {2014, 10, 25}}, WallClockCase{"Pacific/Apia", {2011, 12, 28}}),
    [](const testing::TestParamInfo<WallClockCase>& info) {
        // Names within a suite must be unique, so year and month follow the zone:
        // Europe_Berlin_2020_3 and Europe_Berlin_2020_10.
        return zoneTestName(info.param.zone) + "_" + std::to_string(info.param.dayBefore.year) + "_" +
               std::to_string(info.param.dayBefore.month);
    });

TEST(ZoneRules, WallClockOfAZoneIgnoresTheProcessZone)
{
    test::ZoneScope scope("Asia/Tokyo");
    struct Case {
        const char* zone;
        DateTimeFields wall;
        TimeValue expected;
    };
    // The expected instant is the wall time minus the offset. For skipped and repeated times that
    // is the offset in force before the change: in Berlin 02:30 minus one hour gives 01:30 UTC on
    // the spring day, and 02:30 minus two hours gives 00:30 UTC on the autumn day. Lord Howe's
    // 01:45 at +11:00 lands on the previous UTC day, at 14:45.
    const Case cases[] = {
        {"UTC", {2024, 7, 1, 12, 0, 0}, utc(2024, 7, 1, 12)},
        {"Europe/Berlin", {2024, 7, 1, 12, 0, 0}, utc(2024, 7, 1, 10)},
        {"Europe/Berlin", {2024, 1, 15, 12, 0, 0}, utc(2024, 1, 15, 11)},
        {"Europe/Berlin", {2020, 3, 29, 2, 30, 0}, utc(2020, 3, 29, 1, 30)},    // skipped: 03:30 CEST
        {"Europe/Berlin", {2020, 10, 25, 2, 30, 0}, utc(2020, 10, 25, 0, 30)},  // repeated: the CEST one
        {"Europe/Berlin", {2050, 7, 1, 12, 0, 0}, utc(2050, 7, 1, 10)},
        {"America/New_York", {2024, 7, 4, 12, 0, 0}, utc(2024, 7, 4, 16)},
        {"America/New_York", {2020, 3, 8, 2, 30, 0}, utc(2020, 3, 8, 7, 30)},
        {"America/New_York", {2020, 11, 1, 1, 30, 0}, utc(2020, 11, 1, 5, 30)},
        {"America/New_York", {2100, 1, 15, 12, 0, 0}, utc(2100, 1, 15, 17)},
        {"Australia/Lord_Howe", {2024, 1, 15, 12, 0, 0}, utc(2024, 1, 15, 1)},
        {"Australia/Lord_Howe", {2024, 7, 15, 12, 0, 0}, utc(2024, 7, 15, 1, 30)},
        {"Australia/Lord_Howe", {2024, 4, 7, 1, 45, 0}, utc(2024, 4, 6, 14, 45)},    // repeated half hour
        {"Australia/Lord_Howe", {2024, 10, 6, 2, 15, 0}, utc(2024, 10, 5, 15, 45)},  // skipped half hour
    };
    for (const Case& c : cases) {
        const auto zone = systemZone(c.zone);
        ASSERT_TRUE(zone);
        const DateTimeFields& f = c.wall;
        EXPECT_EQ(zone->instantOfWallClock(wallClockSeconds(f.year, f.month, f.day, f.hour, f.minute, f.second)),
                  c.expected)
            << c.zone << " " << f.year << "-" << f.month << "-" << f.day << " " << f.hour << ":" << f.minute;
    }
}

TEST(ZoneRules, ReadsItsOwnFileForm)
{
    // Changes in 2020 from CET to CEST and back, the rule after them.
    test::TzifSpec spec;
    spec.changes = {utc(2020, 3, 29, 1), utc(2020, 10, 25, 1)};
    // Each entry picks the offset that starts at the change in the same place: March takes index
    // 1, 7200 seconds with the daylight flag, and October goes back to index 0.
    spec.offsetIndexes = {1, 0};
    spec.offsets = {{3600, false}, {7200, true}};
    struct Case {
        TimeValue instant;
        ZoneOffset expected;
    };
    // A change belongs to the time after it: 00:59:59 still has 3600 and 01:00:00 already 7200. No
    // change is listed for 2021, so the 7200 in July has to come from the rule.
    const Case cases[] = {
        {utc(1900, 1, 1), {3600, false}},  // before the first change: the first offset
        {utc(2020, 3, 29, 0, 59, 59), {3600, false}},
        {utc(2020, 3, 29, 1), {7200, true}},
        {utc(2020, 10, 25, 1), {3600, false}},  // the last change: the rule from here on
        {utc(2021, 7, 1), {7200, true}},
    };
    for (const char version : {'2', '3', '4'}) {
        spec.version = version;
        const auto read = ZoneRules::fromTzif("Test/Zone", test::tzifBytes(spec));
        ASSERT_TRUE(read.rules) << read.problem;
        EXPECT_EQ(read.rules->name(), "Test/Zone");
        for (const Case& c : cases)
            EXPECT_EQ(read.rules->offsetAt(c.instant), c.expected) << version << " " << c.instant;
    }

    // A version 1 file has no rule: the last change's offset stays.
    spec.version = '\0';
    // In July 2021 the rule would give 7200, so 3600 shows that the October 2020 offset was
    // carried on.
    const auto old = ZoneRules::fromTzif("Old", test::tzifBytes(spec));
    ASSERT_TRUE(old.rules) << old.problem;
    EXPECT_EQ(old.rules->offsetAt(utc(2021, 7, 1)), (ZoneOffset{3600, false}));

    // An empty rule does the same; no changes and a rule: the rule throughout.
    spec.version = '2';
    spec.rule = "";
    EXPECT_EQ(ZoneRules::fromTzif("Empty", test::tzifBytes(spec)).rules->offsetAt(utc(2021, 7, 1)),
              (ZoneOffset{3600, false}));
    // EST5EDT stands five hours west of UTC, or -18000 seconds, and daylight time is one hour
    // ahead, -14400, from the second Sunday of March to the first Sunday of November. The one
    // listed offset is -18000, so the value expected for July 1900 comes from the rule.
    const test::TzifSpec ruleOnly{'2', {}, {}, {{-18000, false}}, "EST5EDT,M3.2.0,M11.1.0", 0};
    const auto york = ZoneRules::fromTzif("R", test::tzifBytes(ruleOnly));
    ASSERT_TRUE(york.rules) << york.problem;
    EXPECT_EQ(york.rules->offsetAt(utc(1900, 7, 1)), (ZoneOffset{-14400, true}));
}

TEST(ZoneRules, RefusesDamagedFilesAndLeapSeconds)
{
    test::TzifSpec good;
    good.changes = {utc(2020, 3, 29, 1), utc(2020, 10, 25, 1)};
    good.offsetIndexes = {1, 0};
    const std::string bytes = test::tzifBytes(good);
    // The undamaged bytes must read first; otherwise the refusals below would prove nothing.
    ASSERT_TRUE(ZoneRules::fromTzif("Z", bytes).rules);

    // Every shortened copy is refused.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        ASSERT_FALSE(ZoneRules::fromTzif("Z", bytes.substr(0, size)).rules) << size;

    struct Case {
        const char* what;
        std::string bytes;
        std::string_view problem;
    };
    auto with = [&](auto change) {
        test::TzifSpec spec = good;
        change(spec);
        return test::tzifBytes(spec);
    };
    const std::string damaged = "a damaged zone file";
    const Case cases[] = {
        {"text", "Europe/Berlin\n", "not a zone file"},
        {"version 5", with([](auto& s) { s.version = '5'; }), "not a zone file"},
        {"changes out of order", with([](auto& s) {
             s.changes = {200, 100};
         }),
         damaged},
        {"a repeated change", with([](auto& s) {
             // Equal instants are refused too, so the changes must rise strictly.
             s.changes = {100, 100};
         }),
         damaged},
        {"an offset index past the offsets", with([](auto& s) {
             s.offsetIndexes = {1, 2};
         }),
         damaged},
        {"no offsets", with([](auto& s) {
             // The changes and their indexes go as well, so that no index points past the empty
             // list and the missing offsets are the only damage.
             s.offsets = {};
             s.changes = {};
             s.offsetIndexes = {};
         }),
         damaged},
        {"an offset of two days", with([](auto& s) { s.offsets[0].utcOffset = 2 * 86400; }), damaged},
        {"a rule that does not parse", with([](auto& s) { s.rule = "CET-1CEST,M3.5.0"; }), damaged},
        {"leap seconds", with([](auto& s) { s.leapSeconds = 2; }),
         "a zone that counts leap seconds, which time values here leave out"},
    };
    for (const Case& c : cases) {
        const auto read = ZoneRules::fromTzif("Z", c.bytes);
        EXPECT_FALSE(read.rules) << c.what;
        EXPECT_EQ(read.problem, c.problem) << c.what;
    }

    // The last byte is the newline that closes the rule, so the rule's text itself is still
    // complete here.
    std::string noClosingNewline = bytes;
    noClosingNewline.pop_back();
    EXPECT_FALSE(ZoneRules::fromTzif("Z", noClosingNewline).rules);
    std::string badDaylightFlag = bytes;
    // The daylight flag of the second block's last offset, whose entry of six
    // bytes comes before the abbreviations, the two indicator lists and the rule.
    const std::size_t flagAt = bytes.size() - (good.rule.size() + 2) - 2 * good.offsets.size() - 4 - 2;
    // flagAt steps back from the end over the rule with its two newlines, one byte per offset in
    // each indicator list, four bytes of abbreviations, and the last two bytes of the entry, which
    // are the flag and the abbreviation index. The check stops the test if the layout moves,
    // before some other byte is damaged.
    ASSERT_EQ(badDaylightFlag[flagAt], '\1');
    badDaylightFlag[flagAt] = '\2';
    EXPECT_FALSE(ZoneRules::fromTzif("Z", badDaylightFlag).rules);
}

TEST(ZoneLookup, FindsZonesByNameOnlyInsideTheFolder)
{
    test::TempFolder folder;
    std::filesystem::create_directories(folder.path() / "Test");
    folder.write("Test/Zone", test::tzifBytes(test::TzifSpec{}));
    folder.write("Text", "not a zone\n");
    folder.write("Leap", test::tzifBytes(test::TzifSpec{'2', {}, {}, {{0, false}}, "UTC0", 1}));
    folder.write("Big", std::string((1 << 20) + 1, 'x'));

    const std::string where = folder.path().string();
    struct Case {
        std::string name;
        std::string problem;  // empty: found
    };
    // There are three kinds of refusal: no file of that name, a file that is no usable zone, and a
    // name of the wrong form. Test/../Test/Zone and the absolute path both lead to a file that
    // exists, so it is the form of the name that refuses them.
    const Case cases[] = {
        {"Test/Zone", ""},
        {"UTC", ""},  // needs no file
        {"Mars/Olympus", "no time zone named 'Mars/Olympus' in " + where},
        {"Test", "no time zone named 'Test' in " + where},  // a folder
        {"Text", "'Text' in " + where + " is not a usable time zone: not a zone file"},
        {"Big", "'Big' in " + where + " is not a usable time zone: not a zone file"},
        {"Leap", "'Leap' in " + where +
                     " is not a usable time zone: a zone that counts leap seconds, which time values here leave out"},
        {"../Test/Zone", "'../Test/Zone' is not a time-zone name (such as Europe/Berlin)"},
        {"Test/../Test/Zone", "'Test/../Test/Zone' is not a time-zone name (such as Europe/Berlin)"},
        {where + "/Test/Zone", "'" + where + "/Test/Zone' is not a time-zone name (such as Europe/Berlin)"},
        {"Test//Zone", "'Test//Zone' is not a time-zone name (such as Europe/Berlin)"},
        {"Test/Zone/", "'Test/Zone/' is not a time-zone name (such as Europe/Berlin)"},
        {"Test/Zo ne", "'Test/Zo ne' is not a time-zone name (such as Europe/Berlin)"},
        {"zone.tab", "'zone.tab' is not a time-zone name (such as Europe/Berlin)"},
        {"", "'' is not a time-zone name (such as Europe/Berlin)"},
    };
    for (const Case& c : cases) {
        const ZoneLookup found = lookUpZone(c.name, folder.path());
        EXPECT_EQ(found.problem, c.problem) << c.name;
        EXPECT_EQ(found.zone != nullptr, c.problem.empty()) << c.name;
        if (found.zone) {
            EXPECT_EQ(found.zone->name(), c.name);
        }
    }
}

TEST(ZoneLookup, TzdirNamesAnotherFolder)
{
    test::TempFolder folder;
    folder.write("Only", test::tzifBytes(test::TzifSpec{}));
    const char* previous = std::getenv("TZDIR");
    // Copied, because setenv may invalidate the text that getenv returned.
    const std::string kept = previous != nullptr ? previous : "";
    setenv("TZDIR", folder.path().c_str(), 1);
    // The checks up to the restore below are EXPECTs, since a failing ASSERT would return early
    // and leave TZDIR changed for later tests.
    EXPECT_EQ(systemZoneFolder(), folder.path());
    EXPECT_TRUE(lookUpZone("Only").zone);
    // There is no fallback: with TZDIR set, the system's own zones are out of reach.
    EXPECT_FALSE(lookUpZone("Europe/Berlin").zone);
    if (previous != nullptr)
        setenv("TZDIR", kept.c_str(), 1);
    else
        unsetenv("TZDIR");
    // The folder is worked out at each lookup, and the zone found before is not remembered.
    EXPECT_FALSE(lookUpZone("Only").zone);
}

TEST(ZoneLookup, TheSystemFolderHoldsTheZonesAndRefusesLeapSecondZones)
{
    for (const char* name : {"Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "Etc/UTC", "UTC"})
        EXPECT_TRUE(lookUpZone(name).zone) << name;
    // Passes both where the folder has right/UTC, which counts leap seconds, and where it has no
    // such file, as only the missing zone is checked.
    EXPECT_FALSE(lookUpZone("right/UTC").zone);
    EXPECT_FALSE(lookUpZone("Europe/Atlantis").zone);
    EXPECT_FALSE(lookUpZone("europe/berlin").zone);  // names are exact
}

}  // namespace
}  // namespace korvane
