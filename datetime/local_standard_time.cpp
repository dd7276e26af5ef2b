/*
 * Finds the offset the local zone has outside daylight saving. An instant is converted by the
 * system and, if marked as daylight saving, days around it are probed until one is not. Answers
 * are kept per UTC hour in a table of each thread, emptied when the time-zone generation has moved
 * on.
 */
#include "datetime/local_standard_time.h"

#include <array>
#include <climits>
#include <ctime>

#include "datetime/civil_calendar.h"
#include "datetime/local_time.h"

namespace korvane {

namespace {

constexpr std::int64_t secondsPerHour = 3600;
constexpr std::int64_t secondsPerDay = 86400;
// How far the search for a time without daylight saving goes, a day at a time.
constexpr int searchDays = 400;

struct LocalReading {
    std::int64_t offset = 0;
    bool daylightSaving = false;

    bool operator==(const LocalReading&) const = default;
};

std::optional<LocalReading> readLocal(TimeValue time)
{
    const std::time_t value = static_cast<std::time_t>(time);
    std::tm tm{};
    if (localtime_r(&value, &tm) == nullptr)
        return std::nullopt;
    // Reading the local fields as if they were UTC and subtracting the instant leaves the offset:
    // one hour east gives 3600.
    const std::int64_t wall =
        wallClockSeconds(std::int64_t{tm.tm_year} + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    // A negative tm_isdst means unknown and counts as standard time.
    return LocalReading{wall - time, tm.tm_isdst > 0};
}

std::optional<std::int64_t> searchStandardOffset(TimeValue instant, const LocalReading& here)
{
    if (!here.daylightSaving)
        return here.offset;
    // Earlier days are tried first; a failed conversion ends only the current direction.
    for (const std::int64_t step : {-secondsPerDay, secondsPerDay}) {
        TimeValue probe = instant;
        for (int day = 0; day < searchDays; ++day) {
            probe += step;
            const auto reading = readLocal(probe);
            if (!reading)
                break;
            if (!reading->daylightSaving)
                return reading->offset;
        }
    }
    return here.offset;
}

// One UTC hour throughout which the local offset and its daylight-saving
// mark stay the same, with the standard offset found for it.
struct HourEntry {
    // No instant divided by 3600 gets near this value, so an empty entry matches no hour.
    std::int64_t hour = INT64_MIN;
    std::int64_t standardOffset = 0;
};

constexpr std::size_t cacheSlots = 64;

struct StandardOffsetCache {
    // The shared generation starts at 1, so a new cache is refreshed on first use.
    unsigned generation = 0;
    std::array<HourEntry, cacheSlots> hours{};
};

StandardOffsetCache& cache()
{
    thread_local constinit StandardOffsetCache instance;
    const unsigned current = localTimeZoneGeneration();
    if (instance.generation != current) {
        instance.hours.fill(HourEntry{});
        instance.generation = current;
    }
    return instance;
}

}  // namespace

std::optional<std::int64_t> localStandardOffset(TimeValue instant)
{
    const std::int64_t hour = floorDiv(instant, secondsPerHour);
    // The unsigned cast keeps the slot valid before 1970: hour -1 maps to slot 63.
    HourEntry& entry = cache().hours[static_cast<std::size_t>(static_cast<std::uint64_t>(hour) % cacheSlots)];
    if (entry.hour == hour)
        return entry.standardOffset;

    const auto here = readLocal(instant);
    if (!here)
        return std::nullopt;
    const auto standard = searchStandardOffset(instant, *here);
    const TimeValue hourStart = hour * secondsPerHour;
    // An hour whose first or last second reads differently contains a change and is not stored,
    // since one entry answers for the whole hour.
    if (standard && readLocal(hourStart) == here && readLocal(hourStart + secondsPerHour - 1) == here)
        entry = HourEntry{hour, *standard};
    return standard;
}

}  // namespace korvane
