/*
 * Converts wall-clock fields to an instant, directly or through the file's clock correction.
 */
#include "input/records/reading_time.h"

#include "datetime/local_time.h"

namespace korvane {

std::optional<TimeValue> wallClockInstant(DateTimeFields& fields, const ClockCorrection& clock)
{
    if (clock.kind() == ClockCorrectionKind::none)
        return makeLocalTime(fields);
    const std::optional<TimeValue> instant = correctedInstant(fields, clock);
    // No instant leaves nothing to convert, so the rewrite is skipped.
    if (instant)
        fields = localFields(*instant);
    return instant;
}

}  // namespace korvane
