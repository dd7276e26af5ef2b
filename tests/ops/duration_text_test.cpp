#include <gtest/gtest.h>

#include <limits>

#include "core/duration_text.h"

namespace korvane {
namespace {

using std::chrono::seconds;

TEST(DurationText, ReadsCountsOfOneUnitOrSeveralFromDaysDown)
{
    // The parts are added up: 1d1h1m1s is 86400 + 3600 + 60 + 1 = 90061. A part may be zero as
    // long as the sum is not. The last case is the largest whole number of days whose seconds fit
    // in 64 bits.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"90s", 90},         {"10m", 600},
        {"2h", 7200},        {"1d", 86400},
        {"1h30m", 5400},     {"2d12h", 216000},
        {"1d1h1m1s", 90061}, {"0h30m", 1800},
        {"007m", 420},       {"106751991167300d", 106751991167300LL * 86400},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseDuration(text), seconds(expected)) << text;
}

TEST(DurationText, RefusesZeroSignsGarbageAndOverflow)
{
    // Units must go from large to small and appear once each, so "1m1h" and "1h1h" are refused.
    // One day more than the largest case above overflows, and a total of zero is refused however
    // it is written.
    const char* const cases[] = {
        "",
        "0",
        "0m",
        "0d0h",
        "10",
        "m",
        "-5m",
        "+5m",
        " 5m",
        "5m ",
        "5 m",
        "5M",
        "5min",
        "1.5h",
        "1h1h",
        "1m1h",
        "1s1m",
        "h1",
        "5x",
        "1e3s",
        "106751991167301d",
        "9223372036854775807s1s",
        "99999999999999999999s",
    };
    for (const char* text : cases)
        EXPECT_FALSE(parseDuration(text)) << text;
    EXPECT_EQ(parseDuration("9223372036854775807s"), seconds(std::numeric_limits<std::int64_t>::max()));
}

TEST(DurationText, WritesShortAndClockForms)
{
    struct Case {
        std::int64_t seconds;
        const char* shortText;
        const char* clockText;
    };
    const Case cases[] = {
        {0, "0s", "00:00:00"},           {45, "45s", "00:00:45"},
        {90, "1m30s", "00:01:30"},       {600, "10m", "00:10:00"},
        {7200, "2h", "02:00:00"},        {86400, "1d", "1d 00:00:00"},
        {273600, "3d4h", "3d 04:00:00"}, {90061, "1d1h1m1s", "1d 01:01:01"},
        {-5400, "-1h30m", "-01:30:00"},  {1000 * 86400 + 59, "1000d59s", "1000d 00:00:59"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(durationShortText(seconds(c.seconds)), c.shortText) << c.seconds;
        EXPECT_EQ(durationClockText(seconds(c.seconds)), c.clockText) << c.seconds;
        // Zero and negative durations can be written but not parsed, so only positive ones make
        // the return trip.
        if (c.seconds > 0) {
            EXPECT_EQ(parseDuration(durationShortText(seconds(c.seconds))), seconds(c.seconds)) << c.seconds;
        }
    }
    // The lowest count has no positive counterpart in 64 bits, and its text carries the magnitude
    // of the highest one: 106751991167300 days and 55807 seconds, which is 15:30:07.
    EXPECT_EQ(durationClockText(seconds(std::numeric_limits<std::int64_t>::min())), "-106751991167300d 15:30:07");
}

}  // namespace
}  // namespace korvane
