#pragma once

#include <ctime>
#include <ostream>

#include "datetime/civil_calendar.h"
#include "datetime/posix_tz_rule.h"

namespace korvane {

// Shows offsets as numbers in test failures.
inline void PrintTo(const ZoneOffset& offset, std::ostream* out)
{
    *out << offset.utcOffset << (offset.daylightSaving ? " s, daylight saving" : " s");
}

}  // namespace korvane

namespace korvane::test {

// The offset the system gives for `instant` in the process's zone (TZ).
inline ZoneOffset systemOffsetAt(TimeValue instant)
{
    const std::time_t value = static_cast<std::time_t>(instant);
    std::tm tm{};
    localtime_r(&value, &tm);
    const std::int64_t wall =
        wallClockSeconds(std::int64_t{tm.tm_year} + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return ZoneOffset{static_cast<std::int32_t>(wall - instant), tm.tm_isdst > 0};
}

// Seconds of a UTC date and time.
inline TimeValue utc(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour = 0,
                     std::int64_t minute = 0, std::int64_t second = 0)
{
    return wallClockSeconds(year, month, day, hour, minute, second);
}

}  // namespace korvane::test
