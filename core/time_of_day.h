#pragma once

#include <compare>

namespace korvane {

// A time of day on a wall clock, hour 0 to 23, minute and second 0 to 59.
struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;

    constexpr int secondsIntoDay() const { return (hour * 60 + minute) * 60 + second; }
    auto operator<=>(const TimeOfDay&) const = default;
};

}  // namespace korvane
