#pragma once

#include "core/message_log.h"
#include "core/time_series_table.h"

namespace korvane {

// Logs the labels and values of the first 7 columns of the first 10 rows.
void previewData(const TimeSeriesTable& table, MessageLog& log);

}  // namespace korvane
