#pragma once

#include <cstddef>
#include <string>

#include "core/data_row.h"
#include "core/date_format.h"
#include "datetime/date_time_fields.h"

namespace korvane {

// The longest text formatDateTime produces.
inline constexpr std::size_t maxDateTimeText = 32;

// Renders `time` in local time as the date-time field of an output line.
// Formats with a separator between date and time put `separator` there
// (nothing for an empty one).
std::string formatDateTime(TimeValue time, DateFormat format, std::string_view separator);
// The same into `out` (room for maxDateTimeText characters); returns the length.
std::size_t formatDateTime(TimeValue time, DateFormat format, std::string_view separator, char* out) noexcept;
// The same for a time already broken into local fields.
std::size_t formatDateTime(const DateTimeFields& local, DateFormat format, std::string_view separator,
                           char* out) noexcept;

// Writes the date-time fields of one line after another, as formatDateTime
// does; a line on the date of the line before copies that date's text and
// writes only its time of day.
class DateTimeLineWriter {
public:
    DateTimeLineWriter(DateFormat format, std::string_view separator);

    // `out` has room for maxDateTimeText characters and the separator;
    // returns the length.
    std::size_t write(const DateTimeFields& local, char* out) noexcept;

private:
    DateFormat format_;
    std::string separator_;
    DateTimeFields date_;
    bool dateKnown_ = false;
    std::string datePart_;  // room for the date and the separator
    std::size_t datePartLength_ = 0;
};

}  // namespace korvane
