#pragma once

#include <optional>

#include "core/data_row.h"
#include "datetime/date_time_fields.h"

namespace korvane {

// The time value --write-date-from stands for: noon of that local date, so
// that adding whole days of seconds across a daylight-saving change stays on
// the intended dates. Nothing when the local calendar cannot represent it.
std::optional<TimeValue> writeStartTime(const DateTimeFields& date);

}  // namespace korvane
