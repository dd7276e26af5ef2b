#include "input/alignment/interval_snap.h"

namespace korvane {

namespace {

// Back to the start of the current step of `step` minutes while less than
// half of it has passed, otherwise forward to the start of the next step.
std::int64_t roundMinutes(int step, int minute, int second)
{
    int m = minute % step;
    int into = 60 * m + second;
    int halfWay = 30 * step;
    if (into < halfWay)
        return -into;
    return 60 * (step - 1 - m) + 60 - second;
}

}  // namespace

std::int64_t snapOffset(Interval interval, int minute, int second) noexcept
{
    switch (interval) {
    case Interval::tenSeconds: {
        int s10 = second % 10;
        return s10 < 5 ? -s10 : 10 - s10;
    }
    case Interval::oneMinute:
        return second < 30 ? -second : 60 - second;
    case Interval::twoMinutes:
        return minute % 2 == 0 ? -second : 60 - second;
    case Interval::fiveMinutes:
    case Interval::tenMinutes:
    case Interval::fifteenMinutes:
        return roundMinutes(info(interval).seconds / 60, minute, second);
    case Interval::none:
        break;
    }
    return 0;
}

}  // namespace korvane
