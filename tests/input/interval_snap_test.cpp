/*
 * Checks the seconds that snapOffset returns to move a time to the nearest step of an interval,
 * from its minute and second within the hour.
 */
#include "input/alignment/interval_snap.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvane {
namespace {

TEST(IntervalSnap, MovesToTheNearestStepHalfWayForward)
{
    struct Case {
        Interval interval;
        int minute;
        int second;
        std::int64_t offset;
    };
    // Half a step goes forward: for fiveMinutes the half is 150 seconds, so 2:29 lies 149 past the
    // step and goes back by 149, while 2:30 goes forward by 150. At 59:59 an offset of 1 leads
    // into the next hour, which a bare new minute could not tell.
    const std::vector<Case> cases{
        {Interval::none, 7, 31, 0},
        {Interval::tenSeconds, 0, 4, -4},
        {Interval::tenSeconds, 0, 5, 5},
        {Interval::tenSeconds, 0, 59, 1},
        {Interval::oneMinute, 0, 20, -20},
        {Interval::oneMinute, 0, 29, -29},
        {Interval::oneMinute, 0, 30, 30},
        {Interval::oneMinute, 0, 40, 20},
        {Interval::oneMinute, 0, 0, 0},
        {Interval::twoMinutes, 0, 59, -59},
        {Interval::twoMinutes, 1, 0, 60},
        {Interval::twoMinutes, 59, 30, 30},
        {Interval::fiveMinutes, 2, 29, -149},
        {Interval::fiveMinutes, 2, 30, 150},
        {Interval::fiveMinutes, 1, 59, -119},
        {Interval::fiveMinutes, 4, 59, 1},
        {Interval::fiveMinutes, 55, 0, 0},
        {Interval::tenMinutes, 4, 59, -299},
        {Interval::tenMinutes, 5, 0, 300},
        {Interval::tenMinutes, 59, 59, 1},
        {Interval::fifteenMinutes, 7, 29, -449},
        {Interval::fifteenMinutes, 7, 30, 450},
        {Interval::fifteenMinutes, 6, 59, -419},
        {Interval::fifteenMinutes, 14, 0, 60},
        {Interval::fifteenMinutes, 45, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(snapOffset(c.interval, c.minute, c.second), c.offset)
            << info(c.interval).name << " " << c.minute << ":" << c.second;
}

}  // namespace
}  // namespace korvane
