#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace korvane {

// Column names that stand for the date or time; label lines reject them and
// output templates skip them. Compared exactly.
inline constexpr std::array<std::string_view, 6> dateTimeNames{"DATE", "Date", "date", "TIME", "Time", "time"};

inline bool isDateTimeName(std::string_view label)
{
    return std::find(dateTimeNames.begin(), dateTimeNames.end(), label) != dateTimeNames.end();
}

}  // namespace korvane
