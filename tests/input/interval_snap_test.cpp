#include "input/interval_snap.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/processing_settings.h"

namespace korvane {
namespace {

TEST(IntervalSnap, MovesToTheNearestStepHalfWayForward)
{
    struct Case {
        int interval;
        int minute;
        int second;
        std::int64_t offset;
    };
    const std::vector<Case> cases{
        {noInterval, 7, 31, 0},
        {-1, 7, 31, 0},
        {7, 7, 31, 0},
        {interval10Sec, 0, 4, -4},
        {interval10Sec, 0, 5, 5},
        {interval10Sec, 0, 59, 1},
        {interval1Min, 0, 20, -20},
        {interval1Min, 0, 29, -29},
        {interval1Min, 0, 30, 30},
        {interval1Min, 0, 40, 20},
        {interval1Min, 0, 0, 0},
        {interval2Min, 0, 59, -59},
        {interval2Min, 1, 0, 60},
        {interval2Min, 59, 30, 30},
        {interval5Min, 2, 29, -149},
        {interval5Min, 2, 30, 150},
        {interval5Min, 1, 59, -119},
        {interval5Min, 4, 59, 1},
        {interval5Min, 55, 0, 0},
        {interval10Min, 4, 59, -299},
        {interval10Min, 5, 0, 300},
        {interval10Min, 59, 59, 1},
        {interval15Min, 7, 29, -449},
        {interval15Min, 7, 30, 450},
        {interval15Min, 6, 59, -419},
        {interval15Min, 14, 0, 60},
        {interval15Min, 45, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(snapOffset(c.interval, c.minute, c.second), c.offset)
            << c.interval << " " << c.minute << ":" << c.second;
}

}  // namespace
}  // namespace korvane
