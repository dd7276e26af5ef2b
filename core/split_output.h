#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace korvane {

// How a save divides the table into files: one file, a file every few days
// of data, or a file per calendar month.
enum class SplitOutput { none, oneDay, twoDays, threeDays, fourDays, fiveDays, sixDays, sevenDays, month };

struct SplitInfo {
    std::string_view item;  // the box's text
    std::string_view name;  // the command-line value
    int days;               // days of data per file; 0 for none and month
};

inline constexpr std::array<SplitInfo, 9> splits{{
    {"Do not split", "none", 0},
    {"1 day", "1", 1},
    {"2 days", "2", 2},
    {"3 days", "3", 3},
    {"4 days", "4", 4},
    {"5 days", "5", 5},
    {"6 days", "6", 6},
    {"7 days", "7", 7},
    {"1 month", "month", 0},
}};

constexpr const SplitInfo& info(SplitOutput split)
{
    return splits[static_cast<std::size_t>(split)];
}

constexpr std::optional<SplitOutput> splitAt(int index)
{
    if (index < 0 || index >= static_cast<int>(splits.size()))
        return std::nullopt;
    return static_cast<SplitOutput>(index);
}

}  // namespace korvane
