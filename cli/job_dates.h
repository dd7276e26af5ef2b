#pragma once

#include <optional>

#include "cli/cli_job.h"
#include "core/data_row.h"

namespace korvane {

// Fills the date options of the job's settings as the window does at
// start-up: the evaluation window on 14 March 2021 local time (07:00:00 to
// 18:00:00, or the times given with --bracket) and the write start date at
// the current time. False when a date cannot be represented in local time.
bool fillStartupDates(CliJob& job);

// The time value --write-date-from stands for: noon of that local date, so
// that adding whole days of seconds across a daylight-saving change stays on
// the intended dates. Nothing when the local calendar cannot represent it.
std::optional<TimeValue> writeStartTime(const DateTimeFields& date);

}  // namespace korvane
