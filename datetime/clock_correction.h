#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/data_row.h"
#include "datetime/date_time_fields.h"
#include "datetime/zone_rules.h"

namespace korvane {

// How a file's wall-clock times are to be read when its logger's clock was
// not the machine's local clock. Rows are shown in the local zone whatever
// the correction.
enum class ClockCorrectionKind {
    none,          // local wall-clock time, as without correction
    shift,         // local wall-clock time, then moved by a fixed amount
    standardTime,  // the local zone's standard time all year, no daylight saving
    zone,          // wall-clock time of a named zone (UTC included)
};

class ClockCorrection {
public:
    ClockCorrection() = default;  // none
    static ClockCorrection shiftedBy(std::chrono::seconds shift);
    static ClockCorrection standardTime();
    // Falls back to no correction for a null zone.
    static ClockCorrection wallClockOf(std::shared_ptr<const ZoneRules> zone);

    ClockCorrectionKind kind() const noexcept { return kind_; }
    std::chrono::seconds shift() const noexcept { return shift_; }  // zero unless kind is shift
    const ZoneRules* zone() const noexcept { return zone_.get(); }  // null unless kind is zone

    // Same kind, shift and zone name.
    bool operator==(const ClockCorrection& other) const;

private:
    ClockCorrectionKind kind_ = ClockCorrectionKind::none;
    std::chrono::seconds shift_{0};
    std::shared_ptr<const ZoneRules> zone_;
};

// The instant that a file's wall-clock fields stand for under `correction`;
// fields out of their usual ranges are normalised as makeLocalTime does.
//  - none: makeLocalTime(wallClock);
//  - shift: makeLocalTime(wallClock) plus the shift, so a reading taken in
//    the hour the clocks go back or forward moves by exactly the shift;
//  - standard time: the wall clock minus the local zone's standard offset at
//    that date (localStandardOffset), so in summer an hour later than local
//    time in Europe/Berlin; no time is skipped or repeated;
//  - zone: the wall clock read in that zone, a repeated time giving the
//    earlier instant and a skipped one moving forward by the gap
//    (ZoneRules::instantOfWallClock), as makeLocalTime does for local time.
// Nothing when the system cannot represent the time. Safe on any thread.
std::optional<TimeValue> correctedInstant(const DateTimeFields& wallClock, const ClockCorrection& correction);

// When `instant` (as correctedInstant gives it) lies in an hour that the
// file's clock shows twice, because its clocks went back, the later instant
// at which it shows the same wall-clock time; nothing otherwise, and never
// for standard time, which repeats no hour.
std::optional<TimeValue> laterInstantOfSameWallClock(TimeValue instant, const ClockCorrection& correction);

// What a front end reads after "=": "+00:02:30" or "-00:02:30" (hours of one
// to six digits, minutes and seconds of two), "standard", "UTC", a zone name
// of the system's zone folder ("Europe/Berlin"), or "none". The keywords are
// read in any case; zone names exactly.
struct ClockCorrectionParse {
    std::optional<ClockCorrection> correction;
    std::string problem;  // a sentence naming the cause, when there is no correction
};
ClockCorrectionParse readClockCorrection(std::string_view text);
std::optional<ClockCorrection> parseClockCorrection(std::string_view text);

// The text readClockCorrection reads back as the same correction, for saving
// with a file layout: "none", "+00:02:30", "standard", "Europe/Berlin".
std::string clockCorrectionText(const ClockCorrection& correction);

// A short phrase for the log: "no clock correction", "clock shifted by
// -00:02:30", "read as standard time all year" (with `at`: "read as standard
// time (UTC+01:00)", the offset in force at that instant), "read as
// wall-clock time of Europe/Berlin".
std::string describeClockCorrection(const ClockCorrection& correction, std::optional<TimeValue> at = std::nullopt);

}  // namespace korvane
