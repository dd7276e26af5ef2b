#include "datetime/local_time.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <ctime>

#include "datetime/civil_calendar.h"

namespace korvane {

namespace {

// Offsets are measured as "wall-clock seconds shown minus time value", so a
// zone with leap seconds simply looks like a zone whose offset changes at
// every leap second; the same code stays exact for it.

constexpr std::int64_t secondsPerHour = 3600;
// Far enough that a probe lands on the far side of any transition that can
// touch a given wall-clock hour (zone offsets stay within a day of UTC).
constexpr std::int64_t probeReach = 90000;
// Wall-clock seconds within about a thousand years of 1970 use the cache;
// beyond that every conversion goes to the system.
constexpr std::int64_t cachedReach = std::int64_t{1} << 35;

std::atomic<unsigned> zoneGeneration{1};

struct LocalReading {
    std::int64_t offset = 0;
    bool daylightSaving = false;
};

std::optional<LocalReading> readLocal(TimeValue time)
{
    const std::time_t value = static_cast<std::time_t>(time);
    std::tm tm{};
    if (localtime_r(&value, &tm) == nullptr)
        return std::nullopt;
    const std::int64_t wall = wallClockSeconds(std::int64_t{tm.tm_year} + 1900, tm.tm_mon + 1, tm.tm_mday,
                                               tm.tm_hour, tm.tm_min, tm.tm_sec);
    return LocalReading{wall - time, tm.tm_isdst > 0};
}

std::optional<std::int64_t> offsetAt(TimeValue time)
{
    auto reading = readLocal(time);
    if (!reading)
        return std::nullopt;
    return reading->offset;
}

// One hour of time values (localFields) or of wall-clock seconds
// (makeLocalTime) over which the offset is known to be constant.
struct HourEntry {
    std::int64_t hour = INT64_MIN;
    std::int64_t offset = 0;
};

constexpr std::size_t cacheSlots = 64;

struct ConversionCache {
    unsigned generation = 0;
    std::array<HourEntry, cacheSlots> toLocal{};
    std::array<HourEntry, cacheSlots> fromLocal{};

    void refresh()
    {
        const unsigned current = zoneGeneration.load(std::memory_order_relaxed);
        if (generation != current) {
            toLocal.fill(HourEntry{});
            fromLocal.fill(HourEntry{});
            generation = current;
        }
    }
};

ConversionCache& cache()
{
    thread_local ConversionCache instance;
    instance.refresh();
    return instance;
}

std::size_t slotOf(std::int64_t hour)
{
    return static_cast<std::size_t>(static_cast<std::uint64_t>(hour) % cacheSlots);
}

DateTimeFields fieldsOfWallClock(std::int64_t wall)
{
    const std::int64_t days = floorDiv(wall, 86400);
    const auto secondOfDay = static_cast<std::int32_t>(wall - days * 86400);
    const CivilDate date = civilFromDays(days);
    DateTimeFields fields;
    fields.year = static_cast<std::int32_t>(date.year);
    fields.month = static_cast<std::int32_t>(date.month);
    fields.day = static_cast<std::int32_t>(date.day);
    fields.hour = secondOfDay / 3600;
    fields.minute = secondOfDay / 60 % 60;
    fields.second = secondOfDay % 60;
    return fields;
}

DateTimeFields systemLocalFields(TimeValue time)
{
    const std::time_t value = static_cast<std::time_t>(time);
    std::tm tm{};
    // A year past what the fields can hold reads as all zero.
    if (localtime_r(&value, &tm) == nullptr || tm.tm_year > INT32_MAX - 1900)
        return DateTimeFields{};
    return DateTimeFields{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::optional<TimeValue> systemMakeTime(const DateTimeFields& fields)
{
    const std::int64_t tmYear = std::int64_t{fields.year} - 1900;
    if (tmYear < INT_MIN || tmYear > INT_MAX)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = static_cast<int>(tmYear);
    tm.tm_mon = fields.month - 1;
    tm.tm_mday = fields.day;
    tm.tm_hour = fields.hour;
    tm.tm_min = fields.minute;
    tm.tm_sec = fields.second;
    tm.tm_isdst = -1;
    const std::time_t result = std::mktime(&tm);
    // Only reached far from 1970, where -1 can mean nothing but failure.
    if (result == static_cast<std::time_t>(-1))
        return std::nullopt;
    return static_cast<TimeValue>(result);
}

// The offset that holds for every second of the wall-clock hour starting at
// `hourStart`, when that hour lies well away from any transition, so each of
// its seconds names exactly one time value.
std::optional<std::int64_t> steadyOffsetOfWallHour(std::int64_t hourStart)
{
    const auto before = offsetAt(hourStart - probeReach);
    if (!before)
        return std::nullopt;
    const auto first = offsetAt(hourStart - *before);
    const auto last = offsetAt(hourStart + secondsPerHour - 1 - *before);
    const auto after = offsetAt(hourStart + secondsPerHour + probeReach);
    if (first != before || last != before || after != before)
        return std::nullopt;
    return before;
}

// A wall-clock time near a transition. Unique times have one answer. A
// repeated time gives the earlier of its two instants, which is what the
// system answers while times are converted in increasing order, as a reader
// does. A skipped time is moved forward by the size of the gap (the offset
// from before the gap applies), preferring a daylight-saving result, as the
// system does.
std::optional<TimeValue> resolveWallClock(std::int64_t wall, const DateTimeFields& fields)
{
    const auto before = offsetAt(wall - probeReach);
    const auto after = offsetAt(wall + probeReach);
    if (!before || !after)
        return systemMakeTime(fields);
    const TimeValue early = wall - *before;
    const TimeValue late = wall - *after;
    const auto earlyReading = readLocal(early);
    const auto lateReading = readLocal(late);
    if (!earlyReading || !lateReading)
        return systemMakeTime(fields);
    const bool earlyFits = earlyReading->offset == *before;
    const bool lateFits = lateReading->offset == *after;
    if (earlyFits && lateFits)
        return std::min(early, late);
    if (earlyFits)
        return early;
    if (lateFits)
        return late;
    if (!earlyReading->daylightSaving && lateReading->daylightSaving)
        return late;
    return early;
}

} // namespace

std::optional<TimeValue> makeLocalTime(const DateTimeFields& fields)
{
    const std::int64_t wall =
        wallClockSeconds(fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second);
    if (wall < -cachedReach || wall > cachedReach)
        return systemMakeTime(fields);

    const std::int64_t hour = floorDiv(wall, secondsPerHour);
    HourEntry& entry = cache().fromLocal[slotOf(hour)];
    if (entry.hour == hour)
        return wall - entry.offset;

    if (const auto offset = steadyOffsetOfWallHour(hour * secondsPerHour)) {
        entry = HourEntry{hour, *offset};
        return wall - *offset;
    }
    return resolveWallClock(wall, fields);
}

DateTimeFields localFields(TimeValue time)
{
    if (time < -cachedReach || time > cachedReach)
        return systemLocalFields(time);

    const std::int64_t hour = floorDiv(time, secondsPerHour);
    HourEntry& entry = cache().toLocal[slotOf(hour)];
    if (entry.hour != hour) {
        const std::int64_t start = hour * secondsPerHour;
        const auto first = offsetAt(start);
        const auto last = offsetAt(start + secondsPerHour - 1);
        if (!first || first != last)
            return systemLocalFields(time);
        entry = HourEntry{hour, *first};
    }
    return fieldsOfWallClock(time + entry.offset);
}

void localTimeZoneChanged()
{
    zoneGeneration.fetch_add(1, std::memory_order_relaxed);
}

} // namespace korvane
