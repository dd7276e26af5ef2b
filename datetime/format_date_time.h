#pragma once

#include <cstddef>
#include <string>

#include "core/data_row.h"
#include "core/date_format.h"

namespace korvane {

// The longest text formatDateTime produces.
inline constexpr std::size_t maxDateTimeText = 32;

// Renders `time` in local time as the date-time field of an output line.
// Formats with a separator between date and time put `separator` there
// (nothing for an empty one).
std::string formatDateTime(TimeValue time, DateFormat format, std::string_view separator);
// The same into `out` (room for maxDateTimeText characters); returns the length.
std::size_t formatDateTime(TimeValue time, DateFormat format, std::string_view separator, char* out) noexcept;

}  // namespace korvane
