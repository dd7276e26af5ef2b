#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_row.h"
#include "datetime/posix_tz_rule.h"

namespace korvane {

// The offsets of one named time zone through history: the changes a zone
// file lists, and its POSIX rule for the years after them. Immutable once
// read, so one object may serve any number of threads. It never touches the
// process's own zone (TZ), which stays the zone rows are shown in.
class ZoneRules {
public:
    struct Read;

    // The rules held by the bytes of a zone file (TZif, versions 1 to 4, as
    // the system's zone folder holds them), or the reason they cannot be used:
    // not a zone file, damaged (short, inconsistent or with a rule that does
    // not parse), or counting leap seconds, which time values here leave out.
    static Read fromTzif(std::string_view name, std::string_view bytes);

    // Coordinated Universal Time, which needs no file.
    static ZoneRules utc();

    const std::string& name() const noexcept { return name_; }

    ZoneOffset offsetAt(TimeValue instant) const;

    // The instant that a wall clock of this zone showing `wallClock` (seconds
    // counted like a time value, as wallClockSeconds gives them for any
    // 32-bit fields) stands for.
    // A wall-clock time that occurs twice, when the clocks go back, gives the
    // earlier instant; one skipped when they go forward moves forward by the
    // size of the gap (02:30 on a night that jumps from 02:00 to 03:00 reads
    // as 03:30). The system's local-time conversion does the same.
    TimeValue instantOfWallClock(std::int64_t wallClock) const;

private:
    std::string name_;
    std::vector<TimeValue> changes_;                 // strictly increasing
    std::vector<std::uint8_t> offsetIndexOfChange_;  // into offsets_, one per change
    std::vector<ZoneOffset> offsets_;                // at least one; offsets_[0] holds before the first change
    std::optional<PosixTzRule> rule_;                // from the last change on, when the file has one
};

struct ZoneRules::Read {
    std::optional<ZoneRules> rules;
    std::string_view problem;  // why there are no rules: "not a zone file", ...
};

}  // namespace korvane
