#pragma once

#include "core/message_log.h"
#include "core/time_series_table.h"

namespace korvane {

// Carries the last present value of each column forward into its absent
// entries (from the second row on; -999 where nothing precedes) and logs the
// count of replacements. Returns false, logging nothing, when the table has
// no labels or no rows.
bool fillBlanks(TimeSeriesTable& table, MessageLog& log);

}  // namespace korvane
