#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "datetime/time_start.h"
#include "input/layout/plain_format.h"
#include "input/layout/timestamp_search.h"

namespace korvane {

// Relative time: a column that counts seconds (or milliseconds) since a
// start, which the file's preamble gives (or the user does).
//
// A column is taken for relative time when no column reads as a timestamp
// and its values on the data lines are plain counts (12, 12.5) that rise
// from line to line, and either a row above the data names it as a time
// ("Time (s)", "Elapsed", "t [ms]") or it is the first column, it starts
// within two steps of zero and a start is known. Milliseconds are read
// where the label or units say so ("ms", "msec"); otherwise seconds, with a
// note where nothing names the unit. A named pattern of relative time
// (ELAPSED, ELAPSEDms) is read on the named column, or the first column that
// it reads on every data line.
//
// The finding's times count from the start when there is one, else from 0;
// its timeStart is `start` when given, else the start of the preamble lines
// before the data, else nothing (the read is then refused by the caller).
std::optional<TimestampFinding> findElapsedTime(const TimestampQuery& query, const std::optional<TimeStart>& start);

// The start that a file's preamble gives: a line whose key names a start,
// date or time ("Start time: 2021-03-14 11:05:30", "Date\t2021/03/14" and
// "Time\t11:05:30.25" on two lines) and whose value reads as a date and
// time, or as a date and a time on two lines. `lines` are the lines before
// the data; `order` says how dates that do not decide day and month are read.
std::optional<TimeStart> startInPreamble(std::span<const std::string_view> lines, DayMonthOrder order);

}  // namespace korvane
