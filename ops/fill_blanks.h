#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "core/message_log.h"
#include "core/time_series_table.h"

namespace korvane {

struct FillBlanksResult {
    std::size_t filled = 0;    // absent entries given the last reading before them
    std::size_t gapsLeft = 0;  // runs of absent entries left absent because their gap was too long

    bool operator==(const FillBlanksResult&) const = default;
};

// Carries the last present reading of each column forward into its absent
// entries, column by column in time order.
//  - A gap is the time from a column's last present reading to its next one
//    (row times). With `maxGap`, the absent entries of a gap are filled only
//    when the gap is no longer than `maxGap`; a longer gap stays absent and
//    counts in gapsLeft.
//  - Entries before a column's first reading stay absent: there is nothing
//    to carry, and a made-up number there would pass for data.
//  - Entries after a column's last reading have no next reading; the table's
//    last row stands in for it. So without a limit they are filled, and with
//    one they are filled when the last row lies within `maxGap` of the last
//    reading; a filled entry is then never further than `maxGap` from the
//    reading it repeats, just as inside the table.
//  - Rows too short to hold a column are neither written nor counted, and a
//    gap runs on across them.
// A column without readings, a table without rows or labels: nothing changes.
FillBlanksResult fillBlanks(TimeSeriesTable& table, std::optional<std::chrono::seconds> maxGap);

// The summary line for the log: " -> Filling empty data: N replacements",
// with a limit followed by ", M gaps longer than 2h left empty".
std::string fillBlanksSummary(const FillBlanksResult& result, std::optional<std::chrono::seconds> maxGap);

// Fills (without a limit unless `maxGap` is given) and logs the summary.
// Returns false, logging nothing, when the table has no labels or no rows.
bool fillBlanks(TimeSeriesTable& table, MessageLog& log, std::optional<std::chrono::seconds> maxGap = std::nullopt);

}  // namespace korvane
