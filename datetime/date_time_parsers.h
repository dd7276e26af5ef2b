#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "datetime/line_text.h"
#include "datetime/parse_date_time.h"

namespace korvane {

// The pieces parseDateTime is made of, shared by its two format families.

// "," when the line holds a comma, else ";", else tab; '\0' for none.
char lineDelimiter(LineText line) noexcept;

// Years below 90 are 2000 to 2089, 90 to 99 are 1990 to 1999, the rest stay.
constexpr std::int32_t expandTwoDigitYear(std::int32_t year) noexcept
{
    if (year < 90)
        return year + 2000;
    if (year < 100)
        return year + 1900;
    return year;
}

// The parse with `valuesAt` when day, month and year are in range; otherwise
// the first field out of range, checking day, then month, then year.
DateParse checkDateRange(const DateTimeFields& fields, std::size_t valuesAt) noexcept;

// Formats with slashes, on a line holding a "/".
DateParse parseSlashDateTime(LineText line, char delimiter, DateFormat format, DateTimeFields& fields) noexcept;

// Fixed-layout formats, on a line without a "/".
DateParse parseFixedDateTime(LineText line, char delimiter, DateFormat format, DateTimeFields& fields) noexcept;

// The signed offset in seconds that a line of the zone format carries (0 for none).
std::int64_t zoneOffsetOf(LineText line) noexcept;

// Shifts local fields by `offset` seconds through the local calendar; the
// second stays as read. False when the fields are no valid local time.
bool applyZoneOffset(DateTimeFields& fields, std::int64_t offset) noexcept;

}  // namespace korvane
