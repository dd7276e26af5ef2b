/*
 * Holds the data intervals in one compile-time table and converts between an enumerator, its texts
 * and seconds, and a list index. An enumerator's number is its table index, so both lookups go
 * straight to the entry without a search.
 */
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace korvane {

// The data interval readings are snapped to.
enum class Interval { none, tenSeconds, oneMinute, twoMinutes, fiveMinutes, tenMinutes, fifteenMinutes };

struct IntervalInfo {
    std::string_view item;     // the box's text
    std::string_view name;     // the command-line value
    std::string_view changed;  // what the window says when it is chosen
    int seconds;               // 0 for none
};

// Entries must stand in the enum's order; a swapped pair would give each interval the other's
// texts and seconds.
inline constexpr std::array<IntervalInfo, 7> intervals{{
    {"No Interval", "none", "SETTINGS CHANGE: Data interval set to NONE.", 0},
    {"10 Sec", "10s", "SETTINGS CHANGE: Data interval set to 10 SECONDS.", 10},
    {"1 Min", "1m", "SETTINGS CHANGE: Data interval set to 1 MINUTE.", 60},
    {"2 Min", "2m", "SETTINGS CHANGE: Data interval set to 2 MINUTES.", 120},
    {"5 Min", "5m", "SETTINGS CHANGE: Data interval set to 5 MINUTES.", 300},
    {"10 Min", "10m", "SETTINGS CHANGE: Data interval set to 10 MINUTES.", 600},
    {"15 Min", "15m", "SETTINGS CHANGE: Data interval set to 15 MINUTES.", 900},
}};

inline constexpr Interval defaultInterval = Interval::oneMinute;

constexpr const IntervalInfo& info(Interval interval)
{
    return intervals[static_cast<std::size_t>(interval)];
}

constexpr std::optional<Interval> intervalAt(int index)
{
    // Indexes 0 to 6 pass; -1 and 7 give nullopt, so the cast yields only named intervals.
    if (index < 0 || index >= static_cast<int>(intervals.size()))
        return std::nullopt;
    return static_cast<Interval>(index);
}

}  // namespace korvane
