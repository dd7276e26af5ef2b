/*
 * Turns the wall-clock fields of a file into an instant under a chosen correction, and finds the
 * second instant when that clock shows the same time twice. The static functions of
 * ClockCorrection set the kind together with the shift or zone it needs, and both lookups switch
 * on that kind. An instant from correctedInstant is meant to go to laterInstantOfSameWallClock
 * with the same correction, as the second undoes what the first applied.
 */
#include "datetime/clock_correction.h"

#include "datetime/civil_calendar.h"
#include "datetime/local_standard_time.h"
#include "datetime/local_time.h"
#include "datetime/repeated_hour.h"

namespace korvane {

namespace {

// Counts the fields as if they were UTC, so an offset must still be subtracted to get an instant.
std::int64_t wallClockOfFields(const DateTimeFields& f)
{
    return wallClockSeconds(f.year, f.month, f.day, f.hour, f.minute, f.second);
}

// The wall clock minus the standard offset in force at the instant found.
// The offset is looked up at the local-time reading first, which lies within
// an hour or so of the answer, and once more at the answer in case a change
// of standard offset lies in between.
std::optional<TimeValue> standardTimeInstant(const DateTimeFields& wallClock)
{
    const auto nearby = makeLocalTime(wallClock);
    if (!nearby)
        return std::nullopt;
    const auto firstOffset = localStandardOffset(*nearby);
    if (!firstOffset)
        return std::nullopt;
    const std::int64_t wall = wallClockOfFields(wallClock);
    // With a standard offset of 3600, a summer reading of 12:00 becomes 11:00 UTC, whatever
    // daylight saving adds locally.
    const TimeValue instant = wall - *firstOffset;
    const auto offset = localStandardOffset(instant);
    // When the second lookup finds nothing, the result of the first offset stands.
    return offset && *offset != *firstOffset ? wall - *offset : instant;
}

}  // namespace

// A shift of zero keeps the kind `shift`, so it does not compare equal to a default correction.
ClockCorrection ClockCorrection::shiftedBy(std::chrono::seconds shift)
{
    ClockCorrection correction;
    correction.kind_ = ClockCorrectionKind::shift;
    correction.shift_ = shift;
    return correction;
}

ClockCorrection ClockCorrection::standardTime()
{
    ClockCorrection correction;
    correction.kind_ = ClockCorrectionKind::standardTime;
    return correction;
}

ClockCorrection ClockCorrection::wallClockOf(std::shared_ptr<const ZoneRules> zone)
{
    // Kind and zone are set together, so a correction of kind `zone` has a non-null zone, which
    // operator== and the lookups dereference unchecked.
    ClockCorrection correction;
    if (zone) {
        correction.kind_ = ClockCorrectionKind::zone;
        correction.zone_ = std::move(zone);
    }
    return correction;
}

bool ClockCorrection::operator==(const ClockCorrection& other) const
{
    if (kind_ != other.kind_ || shift_ != other.shift_)
        return false;
    // Compares names, not pointers, so rules loaded separately for one zone are equal.
    return kind_ != ClockCorrectionKind::zone || zone_->name() == other.zone_->name();
}

std::optional<TimeValue> correctedInstant(const DateTimeFields& wallClock, const ClockCorrection& correction)
{
    switch (correction.kind()) {
    case ClockCorrectionKind::none:
        return makeLocalTime(wallClock);
    case ClockCorrectionKind::shift: {
        const auto local = makeLocalTime(wallClock);
        if (!local)
            return std::nullopt;
        // The shift moves the instant, not the fields: +00:02:30 adds 150 seconds after the local
        // time has been resolved.
        return *local + correction.shift().count();
    }
    case ClockCorrectionKind::standardTime:
        return standardTimeInstant(wallClock);
    case ClockCorrectionKind::zone:
        return correction.zone()->instantOfWallClock(wallClockOfFields(wallClock));
    }
    return std::nullopt;
}

std::optional<TimeValue> laterInstantOfSameWallClock(TimeValue instant, const ClockCorrection& correction)
{
    switch (correction.kind()) {
    case ClockCorrectionKind::none:
        return laterInstantOfWallClock(instant);
    case ClockCorrectionKind::shift: {
        // The local clock, off by the shift.
        const auto shift = correction.shift().count();
        // The shift is taken off to get back to local time, then put on again. With a shift of
        // 150, instant 10150 is looked up as 10000, and a later 13600 comes back as 13750.
        const auto later = laterInstantOfWallClock(instant - shift);
        return later ? std::optional<TimeValue>(*later + shift) : std::nullopt;
    }
    case ClockCorrectionKind::standardTime:
        return std::nullopt;
    case ClockCorrectionKind::zone: {
        const ZoneRules& zone = *correction.zone();
        // The zone's offset is wrapped in an optional to fit the lookup, though it is present at
        // each instant asked for.
        return laterInstantOfRepeatedTime(
            instant, [&zone](TimeValue t) { return std::optional<std::int64_t>(zone.offsetAt(t).utcOffset); });
    }
    }
    return std::nullopt;
}

}  // namespace korvane
