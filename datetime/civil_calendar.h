#pragma once

#include <cstdint>

namespace korvane {

// Proleptic Gregorian calendar arithmetic on plain counts, with no time zone:
// days since 1970-01-01 from a date and back. Months are 1 to 12.

inline constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) noexcept
{
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

inline constexpr std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) noexcept
{
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = floorDiv(year, 400);
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

struct CivilDate {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

inline constexpr CivilDate civilFromDays(std::int64_t days) noexcept
{
    days += 719468;
    const std::int64_t era = floorDiv(days, 146097);
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

// Seconds of a local wall clock counted like a time value, with the fields
// normalised the way the system's mktime does it: the month carries into the
// year, day, hour, minute and second are added linearly.
inline constexpr std::int64_t wallClockSeconds(std::int64_t year, std::int64_t month, std::int64_t day,
                                               std::int64_t hour, std::int64_t minute, std::int64_t second) noexcept
{
    const std::int64_t monthIndex = month - 1;
    const std::int64_t yearCarry = floorDiv(monthIndex, 12);
    const auto normalMonth = static_cast<unsigned>(monthIndex - yearCarry * 12 + 1);
    const std::int64_t days = daysFromCivil(year + yearCarry, normalMonth, 1) + (day - 1);
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

static_assert(daysFromCivil(1970, 1, 1) == 0);
static_assert(daysFromCivil(2000, 3, 1) == 11017);
static_assert(civilFromDays(11017).year == 2000 && civilFromDays(11017).month == 3);
static_assert(wallClockSeconds(2020, 14, 1, 0, 0, 0) == wallClockSeconds(2021, 2, 1, 0, 0, 0));
static_assert(wallClockSeconds(2020, 0, 1, 0, 0, 0) == wallClockSeconds(2019, 12, 1, 0, 0, 0));

}  // namespace korvane
