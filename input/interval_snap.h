#pragma once

#include <cstdint>

namespace korvane {

// Seconds to add to a time whose local minute and second are given so that
// it lands on the nearest multiple of the interval (index of the interval
// box) within the local hour, or within the minute for "10 Sec"; a time
// exactly half-way moves forward. "No Interval" and unknown indexes give 0.
std::int64_t snapOffset(int interval, int minute, int second) noexcept;

}  // namespace korvane
