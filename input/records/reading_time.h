#pragma once

#include <optional>

#include "datetime/clock_correction.h"
#include "datetime/date_time_fields.h"

namespace korvane {

// The instant of a reading whose timestamp is a wall-clock time, under the
// file's clock correction. With a correction, `fields` become the local wall
// clock of that instant, which the row is snapped and windowed by. Nothing
// when the time names no moment.
std::optional<TimeValue> wallClockInstant(DateTimeFields& fields, const ClockCorrection& clock);

// The instant of a reading whose timestamp carried its own zone: only a
// shift applies, as the zone already names the true instant.
inline TimeValue zonedInstant(TimeValue instant, const ClockCorrection& clock)
{
    return clock.kind() == ClockCorrectionKind::shift ? instant + clock.shift().count() : instant;
}

}  // namespace korvane
