#pragma once

#include <optional>

#include "core/data_row.h"
#include "datetime/date_time_fields.h"

namespace korvane {

// The system's local-time conversion, with daylight saving decided by the
// calendar (mktime with tm_isdst = -1), cached so that a read can convert
// several times per line. The results equal the system's, minute by minute.
// A wall-clock time that occurs twice (the hour repeated when clocks go back)
// gives the earlier instant, as the system does while times are converted in
// increasing order; a time skipped when clocks go forward moves forward by
// the size of the gap.

// Local calendar fields to a time value; out-of-range fields are normalised as
// the system does. Nothing when the system cannot represent the time.
std::optional<TimeValue> makeLocalTime(const DateTimeFields& fields);

// A time value to local calendar fields (month 1 to 12, full year).
DateTimeFields localFields(TimeValue time);

// When `time` lies in an hour that the clocks repeat after they go back, the
// later instant that shows the same wall-clock time; nothing otherwise.
std::optional<TimeValue> laterInstantOfWallClock(TimeValue time);

// Forgets cached conversions; call after changing TZ (and tzset).
void localTimeZoneChanged();

// A number that changes with every localTimeZoneChanged call, so that other
// caches of local-time answers know when to forget them.
unsigned localTimeZoneGeneration();

}  // namespace korvane
