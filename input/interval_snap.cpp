#include "input/interval_snap.h"

#include "core/processing_settings.h"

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

std::int64_t snapOffset(int interval, int minute, int second) noexcept
{
    switch (interval) {
    case interval10Sec: {
        int s10 = second % 10;
        return s10 < 5 ? -s10 : 10 - s10;
    }
    case interval1Min:
        return second < 30 ? -second : 60 - second;
    case interval2Min:
        return minute % 2 == 0 ? -second : 60 - second;
    case interval5Min:
    case interval10Min:
    case interval15Min: {
        int step = interval == interval5Min ? 5 : interval == interval10Min ? 10 : 15;
        return roundMinutes(step, minute, second);
    }
    default:
        return 0;
    }
}

}  // namespace korvane
