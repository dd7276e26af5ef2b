#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/message_log.h"
#include "core/save_settings.h"
#include "core/time_series_table.h"

namespace korvane {

// Writes the table as CSV to `path`: one file, or split by days or months a
// series of dated files whose names are made from `path`. Every outcome is
// reported in `log`. Returns true when the save ran to its end and every
// byte was written; false after an error line (starting "ERROR") was logged.
// `progress`, where given, is told the rows written so far and the table's
// row count every few thousand rows and once at the end. A save whose file,
// or any of whose dated files, would replace one of `inputs` (the files the
// table was read from) is refused before it writes anything, and so is a
// save whose delimiter its date format writes inside every timestamp.
using SaveProgress = std::function<void(std::size_t rowsWritten, std::size_t rows)>;
bool writeCsv(const TimeSeriesTable& table, std::string_view path, const SaveSettings& settings, MessageLog& log,
              const SaveProgress& progress = {}, std::span<const std::string> inputs = {});

}  // namespace korvane
