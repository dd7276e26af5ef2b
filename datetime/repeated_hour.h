#pragma once

#include <cstdint>
#include <optional>

#include "core/data_row.h"

namespace korvane {

// When `time` lies in an hour that a clock repeats after it goes back, the
// later instant at which that clock shows the same wall-clock time; nothing
// otherwise. `offsetAt(t)` gives the clock's offset east of UTC at instant t
// (an optional number of seconds, nothing where it is not known).
template <typename OffsetAt>
std::optional<TimeValue> laterInstantOfRepeatedTime(TimeValue time, OffsetAt offsetAt)
{
    // A repeated hour ends within a few hours of any time inside it; past
    // that end the offset is smaller by the length of the repetition.
    constexpr std::int64_t beyondRepeat = 4 * 3600;
    const std::optional<std::int64_t> now = offsetAt(time);
    const std::optional<std::int64_t> after = offsetAt(time + beyondRepeat);
    if (!now || !after || *after >= *now)
        return std::nullopt;
    const TimeValue later = time + (*now - *after);
    const std::optional<std::int64_t> laterOffset = offsetAt(later);
    if (!laterOffset || *laterOffset != *after)
        return std::nullopt;
    return later;
}

}  // namespace korvane
