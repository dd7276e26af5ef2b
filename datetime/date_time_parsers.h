#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/message_log.h"
#include "datetime/date_time_format.h"
#include "datetime/line_text.h"

namespace korvane {

// The pieces parseDateTime is made of, shared by its two format families.

inline constexpr std::string_view mismatchMessage = "ERROR-Date/Time format mismatch.";
inline constexpr std::string_view slashMismatchMessage = "ERROR- Date/Time format mismatch.";
inline constexpr std::string_view noDelimiterMessage =
    "FORMAT ERROR: No delmiters found after date.  Check file format.";
inline constexpr std::string_view dayRangeMessage = "DATE ERROR: day out of range.";
inline constexpr std::string_view monthRangeMessage = "DATE ERROR: month out of range.";
inline constexpr std::string_view yearRangeMessage = "DATE ERROR: year out of range.";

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

// Logs why a date is out of range, checking day, then month, then year.
void reportDateRange(const DateTimeFields& fields, MessageLog& log);

// The position when day, month and year are in range; otherwise nothing,
// after logging the first field out of range.
inline std::optional<std::size_t> checkDateRange(const DateTimeFields& fields, std::size_t position, MessageLog& log)
{
    if (fields.day >= 1 && fields.day <= 31 && fields.month >= 1 && fields.month <= 12 && fields.year >= 1900 &&
        fields.year <= 2050)
        return position;
    reportDateRange(fields, log);
    return std::nullopt;
}

// Formats 0 to 4 on a line holding a "/".
std::optional<std::size_t> parseSlashDateTime(LineText line, char delimiter, DateTimeFormat format,
                                              DateTimeFields& fields, MessageLog& log);

// Formats 5 to 12 on a line without a "/".
std::optional<std::size_t> parseFixedDateTime(LineText line, char delimiter, DateTimeFormat format,
                                              DateTimeFields& fields, MessageLog& log);

// The signed offset in seconds that a format 10 line carries (0 for none).
std::int64_t zoneOffsetOf(LineText line) noexcept;

// Shifts local fields by `offset` seconds through the local calendar; the
// second stays as read. Raises InvalidTimeError when the fields are no
// valid local time.
void applyZoneOffset(DateTimeFields& fields, std::int64_t offset);

}  // namespace korvane
