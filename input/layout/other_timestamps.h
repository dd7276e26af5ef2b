#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "core/log_line.h"
#include "datetime/time_pattern.h"
#include "input/layout/column_roles.h"

namespace korvane {

// A second timestamp on the data lines, in the columns of the one read
// moved along the line: two loggers' exports pasted side by side
// (Date,Time,Temp,RH,Date,Time,Temp). The readings after it were taken at
// its times, not at the read timestamp's.
struct OtherTimestamp {
    std::vector<int> columns;   // the columns that hold it, from 0
    std::vector<int> channels;  // the columns it times, which the read timestamp does not
};

// The other timestamps of a file: each reads with `pattern` in the columns
// of `timeColumns` moved along the line, on most data lines where those
// fields are not empty, its times change from line to line and mostly rise,
// and channel columns stand between it and the read timestamp. A timestamp
// next to the read one, with no channel between them (received and
// measured, an interval's start and end), times the same readings and is
// none; nor is a date that stays the same (a calibration date). Each
// channel is timed by the nearest timestamp on its left, the ones left of
// every timestamp by the first. Times counted from a start or since 1970
// read any number, so they find none.
std::vector<OtherTimestamp> findOtherTimestamps(const DataLines& data, const TimePattern& pattern,
                                                std::span<const ColumnFinding> roles);

// The warning that names an other timestamp, the columns it times (with
// their labels) and the option that reads them instead.
LogLine otherTimestampWarning(const OtherTimestamp& other, std::span<const std::string> labels,
                              const std::vector<int>& timeColumns);

}  // namespace korvane
