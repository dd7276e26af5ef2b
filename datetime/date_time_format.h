#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/data_row.h"
#include "core/message_log.h"

namespace korvane {

// Index 0 to 12 of the date-format box (dateFormatItems); -1 for no selection.
using DateTimeFormat = int;

// What a successful parse yields. Only day, month and year are range-checked
// (all six where a zone offset is applied); the rest is passed on as read.
struct DateTimeFields {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
};

// Raised by parseDateTime when a zone offset is to be applied to fields that
// do not form a valid local time. The CSV reader catches it for the line.
class InvalidTimeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the date and time at the front of one data line (line end included
// or not). Returns the index where the line's values begin; on failure
// returns nothing after appending the reason to `log` (format 9 on a line
// without a delimiter fails silently). Never reads outside `line`.
std::optional<std::size_t> parseDateTime(std::string_view line, DateTimeFormat format, DateTimeFields& fields,
                                         MessageLog& log);

// The longest text formatDateTime produces.
inline constexpr std::size_t maxDateTimeText = 32;

// Renders `time` in local time as the date-time field of an output line.
// Formats 0 to 4 put `separator` between date and time; an index outside 0 to
// 12 renders like 0.
std::string formatDateTime(TimeValue time, DateTimeFormat format, char separator);
// The same into `out` (room for maxDateTimeText characters); returns the length.
std::size_t formatDateTime(TimeValue time, DateTimeFormat format, char separator, char* out);

}  // namespace korvane
