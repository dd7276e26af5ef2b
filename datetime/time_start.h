#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "datetime/date_time_fields.h"

namespace korvane {

// The local wall-clock time that a file's relative times count from: its
// calendar fields and the fraction of its second.
struct TimeStart {
    DateTimeFields fields;
    std::int32_t microseconds = 0;  // 0 to 999999

    bool operator==(const TimeStart&) const = default;
};

// Reads "YYYY-MM-DD hh:mm:ss" with an optional fraction after a point
// (".25"; digits past the sixth are dropped). Nothing for any other text or
// a date or time that does not exist.
std::optional<TimeStart> parseTimeStart(std::string_view text);

// The text parseTimeStart reads: "2021-03-14 11:05:30.25", the fraction
// only where there is one.
std::string timeStartText(const TimeStart& start);

// What parseTimeStart takes, for messages.
inline constexpr std::string_view timeStartForm = "YYYY-MM-DD hh:mm:ss[.f]";

}  // namespace korvane
