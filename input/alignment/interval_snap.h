#pragma once

#include <cstdint>

#include "core/interval.h"

namespace korvane {

// Seconds to add to a time whose local minute and second are given so that
// it lands on the nearest multiple of the interval within the local hour
// (within the minute for ten seconds); a time exactly half-way moves
// forward. No interval gives 0.
std::int64_t snapOffset(Interval interval, int minute, int second) noexcept;

}  // namespace korvane
