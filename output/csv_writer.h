#pragma once

#include <string_view>

#include "core/message_log.h"
#include "core/processing_settings.h"
#include "core/time_series_table.h"

namespace korvane {

// Writes the table as CSV to `path`: one file, or with splitOutput 1 to 8 a
// series of dated files whose names are made from `path`. The options are
// read from `settings` once, when the save starts; every outcome is reported
// in `log`. Returns true when the save ran to its end and every byte was
// written; false after an error line (starting "ERROR") was logged.
bool writeCsv(const TimeSeriesTable& table, std::string_view path, const SettingsProvider& settings, MessageLog& log);

}  // namespace korvane
