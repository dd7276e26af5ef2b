#include "cli/job_dates.h"

#include <ctime>

#include "datetime/local_time.h"

namespace korvane {
namespace {

// The date the evaluation-window pickers hold; only their time of day is used.
constexpr DateTimeFields bracketDate{2021, 3, 14, 0, 0, 0};
constexpr TimeOfDay defaultBracketStart{7, 0, 0};
constexpr TimeOfDay defaultBracketEnd{18, 0, 0};

std::optional<TimeValue> bracketTime(const TimeOfDay& time)
{
    DateTimeFields fields = bracketDate;
    fields.hour = time.hour;
    fields.minute = time.minute;
    fields.second = time.second;
    return makeLocalTime(fields);
}

}  // namespace

bool fillStartupDates(CliJob& job)
{
    auto start = bracketTime(job.bracketStart.value_or(defaultBracketStart));
    auto end = bracketTime(job.bracketEnd.value_or(defaultBracketEnd));
    if (!start || !end)
        return false;
    job.settings.bracketStart = *start;
    job.settings.bracketEnd = *end;
    job.settings.writeStartDate = static_cast<TimeValue>(std::time(nullptr));
    return true;
}

std::optional<TimeValue> writeStartTime(const DateTimeFields& date)
{
    DateTimeFields noon = date;
    noon.hour = 12;
    noon.minute = 0;
    noon.second = 0;
    return makeLocalTime(noon);
}

}  // namespace korvane
