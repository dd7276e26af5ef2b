#pragma once

#include <cstdint>
#include <optional>

#include "core/data_row.h"

namespace korvane {

// The local zone's standard offset at `instant`, in seconds east of UTC: the
// offset in force when it is not marked as daylight saving, or else the one
// of the latest earlier time that is not (the latest later one when none
// within a year before is; the offset in force when the zone keeps daylight
// saving for years). The marks are the system's zone data's: Europe/Dublin,
// for instance, marks its winter time as the exception. Nothing when the
// system cannot convert the instant. Cached per hour and per thread; call
// localTimeZoneChanged after changing TZ.
std::optional<std::int64_t> localStandardOffset(TimeValue instant);

}  // namespace korvane
