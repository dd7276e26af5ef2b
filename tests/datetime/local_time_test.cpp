/*
 * Holds the local time conversions to the answers of the system's mktime and localtime_r, minute
 * by minute around clock changes and for fields out of range. Small adapters translate between the
 * project's fields and the C library's structure, and the walks compare both directions under the
 * same zone. Further tests fix the choices made for skipped and repeated times, for
 * unrepresentable ones and for a change of zone. The process's zone is shared state, so each test
 * sets it before converting.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datetime/civil_calendar.h"
#include "datetime/local_time.h"
#include "tests/support/time_zone.h"

namespace korvane {
namespace {

std::tm systemFields(const DateTimeFields& f)
{
    std::tm tm{};
    tm.tm_year = f.year - 1900;
    tm.tm_mon = f.month - 1;
    tm.tm_mday = f.day;
    tm.tm_hour = f.hour;
    tm.tm_min = f.minute;
    tm.tm_sec = f.second;
    // A negative value leaves it to mktime to work out whether daylight saving is in force. Zero
    // would declare standard time and put summer times an hour off.
    tm.tm_isdst = -1;
    return tm;
}

// Works on its own copy, because mktime normalises the structure it is given. A result of -1 is
// read as failure although it is also the second before the epoch, so this suits the dates of the
// walks, which lie far from 1970.
std::optional<TimeValue> systemMakeTime(const DateTimeFields& f)
{
    std::tm tm = systemFields(f);
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1))
        return std::nullopt;
    return static_cast<TimeValue>(t);
}

// Undoes the offsets of the C structure, whose years count from 1900 and whose months count from
// 0.
DateTimeFields systemLocalFields(TimeValue time)
{
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// Makes a tuple of references so that fields compare member by member. With a temporary argument,
// the result is valid until the end of the full expression, so compare it on the spot and do not
// store it.
auto tied(const DateTimeFields& f)
{
    return std::tie(f.year, f.month, f.day, f.hour, f.minute, f.second);
}

// Three local days around a transition.
struct TransitionCase {
    const char* zone;
    // The walk starts at midnight of this date; the time of day given here is not used.
    DateTimeFields dayBefore;
};

class TransitionWalk : public testing::TestWithParam<TransitionCase> {};

// Every wall-clock minute from the day before a transition to the day after
// converts as the system does when called in increasing order (the order in
// which a reader meets the times), the skipped and the repeated hour included.
TEST_P(TransitionWalk, MakeLocalTimeEqualsTheSystemMinuteByMinute)
{
    test::ZoneScope zone(GetParam().zone);
    constexpr int minutes = 3 * 24 * 60;
    const DateTimeFields first = GetParam().dayBefore;
    const std::int64_t firstDay = daysFromCivil(first.year, first.month, first.day);
    // Minute 1590 is 1590 / 1440 = day 1 after the first, hour 26 % 24 = 2, minute 30, second 1590
    // % 7 = 1. The seconds vary so that not every probe falls on a whole minute.
    auto calendarFields = [&](int i) {
        const CivilDate date = civilFromDays(firstDay + i / 1440);
        return DateTimeFields{static_cast<std::int32_t>(date.year),
                              static_cast<std::int32_t>(date.month),
                              static_cast<std::int32_t>(date.day),
                              i / 60 % 24,
                              i % 60,
                              i % 7};
    };
    // The same minutes with the hour counted on from the first day, which
    // the conversion normalises.
    auto runningFields = [&](int i) {
        // The same minute 1590 becomes 26:30:01 on the first day, and must convert to the same
        // instant as 02:30:01 on the day after.
        return DateTimeFields{first.year, first.month, first.day, i / 60, i % 60, i % 7};
    };
    // The system first, in one uninterrupted pass: it guesses from its
    // previous call, so nothing may call it in between.
    std::vector<std::optional<TimeValue>> expected;
    for (int i = 0; i < minutes; ++i)
        expected.push_back(systemMakeTime(calendarFields(i)));
    for (int pass = 0; pass < 2; ++pass) {  // cold cache, then warm
        for (int i = 0; i < minutes; ++i) {
            // The expected value is optional, so a minute the system refuses must be refused here
            // too.
            ASSERT_EQ(makeLocalTime(calendarFields(i)), expected[i]) << "minute " << i << " pass " << pass;
            ASSERT_EQ(makeLocalTime(runningFields(i)), expected[i]) << "minute " << i << " pass " << pass;
        }
    }
}

TEST_P(TransitionWalk, LocalFieldsEqualTheSystemMinuteByMinute)
{
    test::ZoneScope zone(GetParam().zone);
    const DateTimeFields day = GetParam().dayBefore;
    // Treats the date as UTC and steps back one more day. With five days walked, the three local
    // days are covered whether the zone is ahead of UTC or behind it.
    const TimeValue start = wallClockSeconds(day.year, day.month, day.day, 0, 0, 0) - 86400;
    for (int pass = 0; pass < 2; ++pass) {
        for (TimeValue t = start; t < start + 5 * 86400; t += 60) {
            // Adds as many seconds as the minute within the hour, so 00:07 is probed at 00:07:07
            // and the seconds run through 0 to 59.
            const TimeValue probe = t + (t / 60) % 60;
            ASSERT_EQ(tied(localFields(probe)), tied(systemLocalFields(probe))) << probe;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, TransitionWalk,
                         testing::Values(TransitionCase{"UTC", {2020, 3, 28, 0, 0, 0}},
                                         TransitionCase{"Europe/Berlin", {2020, 3, 28, 0, 0, 0}},
                                         TransitionCase{"Europe/Berlin", {2020, 10, 24, 0, 0, 0}},
                                         TransitionCase{"America/New_York", {2020, 3, 7, 0, 0, 0}},
                                         TransitionCase{"America/New_York", {2020, 10, 31, 0, 0, 0}},
                                         TransitionCase{"Australia/Lord_Howe", {2020, 4, 4, 0, 0, 0}},
                                         TransitionCase{"Australia/Lord_Howe", {2020, 10, 3, 0, 0, 0}},
                                         // A change of standard offset, and a skipped calendar day.
                                         TransitionCase{"Europe/Moscow", {2014, 10, 25, 0, 0, 0}},
                                         TransitionCase{"Pacific/Apia", {2011, 12, 28, 0, 0, 0}},
                                         // A zone that counts leap seconds, across the one of 2016.
                                         TransitionCase{"right/UTC", {2016, 12, 30, 0, 0, 0}}),
                         [](const testing::TestParamInfo<TransitionCase>& info) {
                             // GoogleTest accepts letters, digits and underscores in these names
                             // and needs them to be unique. The slash is replaced, and the month
                             // is added because some zones appear twice: Europe_Berlin_3 and
                             // Europe_Berlin_10.
                             std::string name = info.param.zone;
                             for (char& c : name) {
                                 if (c == '/')
                                     c = '_';
                             }
                             return name + "_" + std::to_string(info.param.dayBefore.month);
                         });

TEST(LocalTime, SkippedHourMovesForwardAndRepeatedHourTakesTheFirst)
{
    test::ZoneScope zone("Europe/Berlin");
    // 02:30 does not exist on 29 March 2020: it reads as 03:30 CEST.
    const auto skipped = makeLocalTime({2020, 3, 29, 2, 30, 0});
    ASSERT_TRUE(skipped);
    // This is 01:30 UTC, which is 02:30 read with the winter offset in force before the change.
    EXPECT_EQ(*skipped, 1585445400);
    EXPECT_EQ(tied(localFields(*skipped)), tied(DateTimeFields{2020, 3, 29, 3, 30, 0}));
    // 02:30 happens twice on 25 October 2020: the CEST one comes first.
    EXPECT_EQ(makeLocalTime({2020, 10, 25, 2, 30, 0}), 1603585800);
    // Thirty minutes later on the clock is 5400 seconds later in fact, because the repeated hour
    // lies between. The two instants in the next check are 3600 seconds apart and show the same
    // 02:30.
    EXPECT_EQ(makeLocalTime({2020, 10, 25, 3, 0, 0}), 1603591200);
    EXPECT_EQ(tied(localFields(1603585800)), tied(localFields(1603589400)));
}

TEST(LocalTime, TheLaterInstantOfARepeatedWallClockTime)
{
    struct Case {
        const char* zone;
        DateTimeFields wallClock;
        // Empty when the wall-clock time happens just once.
        std::optional<TimeValue> laterBy;  // seconds after the earlier instant
    };
    // The first four rows pin the edges of Berlin's repeated hour: 02:00:00 and 02:59:59 belong to
    // it, 01:59:59 and 03:00:00 do not. Lord Howe turns its clocks back by half an hour, hence
    // 1800.
    const Case cases[] = {
        {"Europe/Berlin", {2020, 10, 25, 2, 0, 0}, 3600},      {"Europe/Berlin", {2020, 10, 25, 2, 59, 59}, 3600},
        {"Europe/Berlin", {2020, 10, 25, 1, 59, 59}, {}},      {"Europe/Berlin", {2020, 10, 25, 3, 0, 0}, {}},
        {"Europe/Berlin", {2020, 3, 29, 3, 30, 0}, {}},        {"America/New_York", {2020, 11, 1, 1, 30, 0}, 3600},
        {"Australia/Lord_Howe", {2020, 4, 5, 1, 45, 0}, 1800}, {"UTC", {2020, 10, 25, 2, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        test::ZoneScope zone(c.zone);
        const TimeValue earlier = makeLocalTime(c.wallClock).value();
        const std::optional<TimeValue> later = laterInstantOfWallClock(earlier);
        // Both sides must agree on whether a later instant exists before either one is
        // dereferenced below.
        ASSERT_EQ(later.has_value(), c.laterBy.has_value()) << c.zone << " " << c.wallClock.hour;
        if (!later)
            continue;
        EXPECT_EQ(*later - earlier, *c.laterBy) << c.zone;
        EXPECT_EQ(tied(localFields(*later)), tied(c.wallClock)) << c.zone;
        EXPECT_FALSE(laterInstantOfWallClock(*later)) << "the later instant has no later one";
    }
}

TEST(LocalTime, OutOfRangeFieldsAreNormalisedLikeTheSystem)
{
    test::ZoneScope zone("America/New_York");
    // Months and days carry in both directions: month -25 of 2020 is November 2017, day -40 of
    // June is 21 April, and 25:61:61 on 1 June is 02:02:01 on 2 June.
    const DateTimeFields cases[] = {
        {2020, 13, 1, 0, 0, 0},   {2020, 0, 1, 12, 0, 0},   {2020, -25, 15, 0, 0, 0}, {2020, 2, 31, 0, 0, 0},
        {2020, 3, 0, 0, 0, 0},    {2020, 6, -40, 0, 0, 0},  {2020, 6, 1, 25, 61, 61}, {2020, 6, 1, -1, -1, -1},
        {2020, 6, 1, 0, 0, 3600}, {1969, 12, 31, 19, 0, 0}, {1901, 1, 1, 0, 0, 0},    {2400, 2, 29, 0, 0, 0},
    };
    for (const auto& f : cases) {
        std::tm tm = systemFields(f);
        const TimeValue expected = std::mktime(&tm);
        EXPECT_EQ(makeLocalTime(f), expected) << f.year << "-" << f.month << "-" << f.day;
    }
}

TEST(LocalTime, UnrepresentableTimeGivesNothing)
{
    test::ZoneScope zone("UTC");
    EXPECT_FALSE(makeLocalTime({INT_MAX, INT_MAX, 1, 0, 0, 0}));
    EXPECT_FALSE(makeLocalTime({INT_MIN, 1, 1, 0, 0, 0}));
    // The second before the epoch is an ordinary time, not a failure.
    EXPECT_EQ(makeLocalTime({1969, 12, 31, 23, 59, 59}), -1);
}

TEST(LocalTime, ZoneChangeDropsTheCache)
{
    const DateTimeFields noon{2020, 1, 15, 12, 0, 0};
    test::ZoneScope zone("UTC");
    const auto inUtc = makeLocalTime(noon);
    EXPECT_EQ(localFields(*inUtc).hour, 12);
    test::ZoneScope::use("Asia/Tokyo");
    // Noon in Tokyo comes nine hours before noon in UTC. The same fields and the same instant were
    // converted just before under UTC, so an answer kept from then would show up as an unchanged
    // instant or as hour 12 instead of 21.
    EXPECT_EQ(makeLocalTime(noon), *inUtc - 9 * 3600);
    EXPECT_EQ(localFields(*inUtc).hour, 21);
}

}  // namespace
}  // namespace korvane
