#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/data_row.h"

namespace korvane {

// The offset from UTC a zone keeps at one instant.
struct ZoneOffset {
    std::int32_t utcOffset = 0;  // seconds east of UTC
    bool daylightSaving = false;

    bool operator==(const ZoneOffset&) const = default;
};

// A time-zone rule in the POSIX TZ form that zone files carry for the years
// after their last listed change, such as "CET-1CEST,M3.5.0,M10.5.0/3": a
// standard offset and, optionally, a daylight-saving offset with the two days
// of each year on which it starts and ends. The extensions of RFC 8536 are
// read too: quoted names ("<+1030>-10:30") and change times from -167 to 167
// hours (which zone files use for daylight saving all year).
class PosixTzRule {
public:
    // Nothing unless all of `text` is one rule.
    static std::optional<PosixTzRule> parse(std::string_view text);

    ZoneOffset offsetAt(TimeValue instant) const;

private:
    // A day of the year on which daylight saving starts or ends, with the
    // wall-clock time of the change in seconds after that day's midnight.
    struct ChangeDay {
        enum class Form { julianWithoutLeapDay, dayOfYear, monthWeekDay };
        Form form = Form::monthWeekDay;
        int day = 0;  // Jn: 1 to 365, February 29 never counted; n: 0 to 365
        int month = 0;
        int week = 0;     // 1 to 5, 5 being the last of the month
        int weekday = 0;  // 0 Sunday to 6 Saturday
        std::int32_t time = 2 * 3600;

        // The wall-clock seconds (counted like a time value) of the change in `year`.
        std::int64_t wallClockIn(std::int64_t year) const;
    };

    struct Reader;

    ZoneOffset standard_;
    std::optional<ZoneOffset> daylight_;
    ChangeDay start_;
    ChangeDay end_;
};

}  // namespace korvane
