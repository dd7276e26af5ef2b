#pragma once

#include <cstdint>

namespace korvane {

// A local wall-clock date and time as its six calendar fields: the full year
// (such as 2020), month 1 to 12, day 1 to 31, hour, minute and second.
struct DateTimeFields {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;

    bool operator==(const DateTimeFields&) const = default;
};

// Days in a month of the proleptic Gregorian calendar (0 outside 1 to 12).
constexpr int daysInMonth(std::int32_t year, std::int32_t month)
{
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Whether the fields name a real moment of a day at or after 1970: every
// field in its range and the day within its month.
constexpr bool isCalendarTime(const DateTimeFields& f)
{
    return f.year >= 1970 && f.month >= 1 && f.month <= 12 && f.day >= 1 && f.day <= daysInMonth(f.year, f.month) &&
           f.hour >= 0 && f.hour <= 23 && f.minute >= 0 && f.minute <= 59 && f.second >= 0 && f.second <= 59;
}

}  // namespace korvane
