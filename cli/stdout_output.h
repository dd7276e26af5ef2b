#pragma once

#include <cstdio>

#include "core/message_log.h"
#include "core/processing_settings.h"
#include "core/time_series_table.h"

namespace korvane {

// Writes the table as one CSV file to `out` (standard output for "-o -"):
// the writer fills a temporary file, which is then copied to `out` and
// removed, so an output redirected to a file is appended to, never
// truncated. The log names the output "-". Returns false after an error line.
bool writeCsvToStream(const TimeSeriesTable& table, const SettingsProvider& settings, MessageLog& log, std::FILE* out);

}  // namespace korvane
