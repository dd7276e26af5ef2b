/*
 * Overwrites the time of day with 12:00:00 in a copy before the local conversion.
 */
#include "cli/job_dates.h"

#include "datetime/local_time.h"

namespace korvane {

std::optional<TimeValue> writeStartTime(const DateTimeFields& date)
{
    DateTimeFields noon = date;
    noon.hour = 12;
    noon.minute = 0;
    noon.second = 0;
    return makeLocalTime(noon);
}

}  // namespace korvane
