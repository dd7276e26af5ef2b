#include "datetime/local_time.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <ctime>

#include "datetime/civil_calendar.h"
#include "datetime/repeated_hour.h"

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
    const std::int64_t wall =
        wallClockSeconds(std::int64_t{tm.tm_year} + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return LocalReading{wall - time, tm.tm_isdst > 0};
}

std::optional<std::int64_t> offsetAt(TimeValue time)
{
    auto reading = readLocal(time);
    if (!reading)
        return std::nullopt;
    return reading->offset;
}

// The wall-clock hour that ordinary fields name, packed into one number, and
// the time value at which that hour starts. Fields with every part in its
// usual range take this path; minute and second then stay inside the hour.
struct WallHourEntry {
    std::int64_t key = INT64_MIN;
    TimeValue start = 0;
};

// One hour of time values over which the offset is constant, with the local
// date and wall-clock seconds of the day on which the hour starts.
struct TimeHourEntry {
    std::int64_t hour = INT64_MIN;
    std::int64_t offset = 0;
    std::int64_t dayStart = 0;  // wall-clock seconds of that day's midnight
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
};

constexpr std::size_t cacheSlots = 64;

struct ConversionCache {
    unsigned generation = 0;
    std::array<TimeHourEntry, cacheSlots> toLocal{};
    std::array<WallHourEntry, cacheSlots> fromLocal{};

    void refresh()
    {
        const unsigned current = zoneGeneration.load(std::memory_order_relaxed);
        if (generation != current) {
            toLocal.fill(TimeHourEntry{});
            fromLocal.fill(WallHourEntry{});
            generation = current;
        }
    }
};

ConversionCache& cache()
{
    thread_local constinit ConversionCache instance;
    instance.refresh();
    return instance;
}

std::size_t slotOf(std::int64_t hour)
{
    return static_cast<std::size_t>(static_cast<std::uint64_t>(hour) % cacheSlots);
}

// Keys of the two kinds of entry never meet: even for ordinary fields, odd
// for any other fields, keyed by their normalised wall-clock hour.
std::int64_t usualKey(const DateTimeFields& f)
{
    return (((std::int64_t{f.year} * 16 + f.month) * 32 + f.day) * 32 + f.hour) * 2;
}

std::int64_t wallHourKey(std::int64_t hour)
{
    return hour * 2 + 1;
}

bool inUsualRange(const DateTimeFields& f)
{
    auto within = [](std::int32_t value, std::uint32_t low, std::uint32_t high) {
        return static_cast<std::uint32_t>(value) - low <= high - low;
    };
    return within(f.month, 1, 12) && within(f.day, 1, 31) && within(f.hour, 0, 23) && within(f.minute, 0, 59) &&
           within(f.second, 0, 59) && f.year > -100000 && f.year < 100000;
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
// `hourStart`, when the offset read well before the hour still holds at its
// first and last second; each of its seconds then names one time value, or,
// inside a repeated hour, the earlier of two, which is the one wanted.
std::optional<std::int64_t> steadyOffsetOfWallHour(std::int64_t hourStart)
{
    const auto before = offsetAt(hourStart - probeReach);
    if (!before)
        return std::nullopt;
    const auto first = offsetAt(hourStart - *before);
    const auto last = offsetAt(hourStart + secondsPerHour - 1 - *before);
    if (first != before || last != before)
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

}  // namespace

std::optional<TimeValue> makeLocalTime(const DateTimeFields& fields)
{
    // Ordinary fields find their hour without any calendar arithmetic.
    const bool usual = inUsualRange(fields);
    if (usual) {
        const WallHourEntry& entry = cache().fromLocal[slotOf(std::int64_t{fields.day} * 24 + fields.hour)];
        if (entry.key == usualKey(fields))
            return entry.start + fields.minute * 60 + fields.second;
    }

    const std::int64_t wall =
        wallClockSeconds(fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second);
    if (wall < -cachedReach || wall > cachedReach)
        return systemMakeTime(fields);

    const std::int64_t hour = floorDiv(wall, secondsPerHour);
    const std::int64_t hourStart = hour * secondsPerHour;
    WallHourEntry& entry =
        cache().fromLocal[usual ? slotOf(std::int64_t{fields.day} * 24 + fields.hour) : slotOf(hour)];
    const std::int64_t key = usual ? usualKey(fields) : wallHourKey(hour);
    if (entry.key == key)
        return entry.start + (wall - hourStart);
    if (const auto offset = steadyOffsetOfWallHour(hourStart)) {
        entry = WallHourEntry{key, hourStart - *offset};
        return wall - *offset;
    }
    return resolveWallClock(wall, fields);
}

DateTimeFields localFields(TimeValue time)
{
    if (time < -cachedReach || time > cachedReach)
        return systemLocalFields(time);

    const std::int64_t hour = floorDiv(time, secondsPerHour);
    TimeHourEntry& entry = cache().toLocal[slotOf(hour)];
    if (entry.hour != hour) {
        const std::int64_t start = hour * secondsPerHour;
        const auto first = offsetAt(start);
        const auto last = offsetAt(start + secondsPerHour - 1);
        if (!first || first != last)
            return systemLocalFields(time);
        const std::int64_t wall = start + *first;
        const std::int64_t days = floorDiv(wall, 86400);
        const CivilDate date = civilFromDays(days);
        entry = TimeHourEntry{hour,
                              *first,
                              days * 86400,
                              static_cast<std::int32_t>(date.year),
                              static_cast<std::int32_t>(date.month),
                              static_cast<std::int32_t>(date.day)};
    }
    const std::int64_t secondOfDay = time + entry.offset - entry.dayStart;
    if (secondOfDay >= 86400)  // the hour runs past local midnight
        return fieldsOfWallClock(time + entry.offset);
    const auto second = static_cast<std::int32_t>(secondOfDay);
    return DateTimeFields{entry.year, entry.month, entry.day, second / 3600, second / 60 % 60, second % 60};
}

std::optional<TimeValue> laterInstantOfWallClock(TimeValue time)
{
    return laterInstantOfRepeatedTime(time, offsetAt);
}

void localTimeZoneChanged()
{
    zoneGeneration.fetch_add(1, std::memory_order_relaxed);
}

unsigned localTimeZoneGeneration()
{
    return zoneGeneration.load(std::memory_order_relaxed);
}

}  // namespace korvane
