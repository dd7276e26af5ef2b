// Feeds arbitrary bytes to the zone-file reader as the contents of a zone
// file and, as text, to the POSIX rule reader and the clock-correction
// reader; every zone or rule read is asked for offsets and wall-clock
// readings over a wide range. Any crash, sanitizer report or hang is a
// finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "datetime/civil_calendar.h"
#include "datetime/clock_correction.h"
#include "datetime/posix_tz_rule.h"
#include "datetime/zone_rules.h"

namespace {

// Instants from far before 1970 to far after, and the extremes that 32-bit
// date fields reach.
constexpr korvane::TimeValue probes[] = {
    INT64_MIN,     -(korvane::TimeValue{1} << 57), -68'000'000'000'000'000,     -5'000'000'000, -1, 0, 1'700'000'000,
    4'000'000'000, 68'000'000'000'000'000,         korvane::TimeValue{1} << 57, INT64_MAX};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace korvane;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    if (const auto read = ZoneRules::fromTzif("Fuzz", bytes); read.rules) {
        for (const TimeValue probe : probes)
            (void)read.rules->offsetAt(probe);
        for (const std::int32_t year : {INT32_MIN, -1000, 1900, 2024, 2100, 100000, INT32_MAX}) {
            for (const std::int32_t month : {INT32_MIN, 1, 3, 10, INT32_MAX})
                (void)read.rules->instantOfWallClock(wallClockSeconds(year, month, INT32_MAX, INT32_MIN, 0, 0));
        }
    }
    if (const auto rule = PosixTzRule::parse(bytes)) {
        for (const TimeValue probe : probes)
            (void)rule->offsetAt(probe);
    }
    // Zone names are looked up in the system's folder; the reader must not
    // reach outside it whatever the text.
    if (bytes.size() < 64)
        (void)readClockCorrection(bytes);
    return 0;
}
