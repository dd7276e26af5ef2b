#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/time_series_table.h"

namespace korvane {

// The time between two consecutive present readings of one column.
struct Gap {
    TimeValue start = 0;  // the earlier reading's row time
    TimeValue end = 0;    // the later reading's row time

    std::chrono::seconds length() const { return std::chrono::seconds(end - start); }
    bool operator==(const Gap&) const = default;
};

// How many gaps of one column findGaps lists at most.
inline constexpr std::size_t maxListedGaps = 20;

struct ColumnGaps {
    std::size_t column = 0;
    std::size_t readings = 0;  // present values of the column
    // Gaps are those longer than this: twice the interval, or twice the
    // column's median step. None when the column has fewer than two
    // readings (it then has no gaps either).
    std::optional<std::chrono::seconds> threshold;
    std::size_t found = 0;     // every gap longer than the threshold
    std::vector<Gap> longest;  // the maxListedGaps longest of them, in time order
};

// One entry per label, in column order. With `interval` (the table's row
// spacing), a gap is a step between two present readings longer than twice
// the interval; without one, longer than twice the median of the column's
// steps between present readings (the lower middle one of an even count).
// Absence before a column's first and after its last reading is no gap, as
// no reading bounds it. Of equally long gaps the earlier ones are listed. A
// non-positive interval counts as none.
std::vector<ColumnGaps> findGaps(const TimeSeriesTable& table, std::optional<std::chrono::seconds> interval);

// Log lines. The heading names the column and how many gaps it has:
// " -> Gaps in 'T1' longer than 00:02:00: 57, the 20 longest:", " -> Gaps in
// 'T1' longer than 00:02:00: 2:", " -> Gaps in 'T1' longer than 00:02:00:
// none", " -> Gaps in 'T1': one reading", " -> Gaps in 'T1': no readings". Each gap follows on a
// line of its own, its times in local time:
// "    2024-03-01 08:00:00 to 2024-03-04 12:00:00 (3d 04:00:00)".
std::string gapHeadingLine(std::string_view label, const ColumnGaps& gaps);
std::string gapLine(const Gap& gap);

}  // namespace korvane
