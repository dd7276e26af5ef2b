#pragma once

#include <string_view>

#include "core/message_log.h"
#include "core/time_series_table.h"
#include "input/file_read_settings.h"
#include "input/read_control.h"
#include "input/read_report.h"

namespace korvane {

// Reads one time-stamped data file into the table, in stages: the file's
// layout (decided from its start: a plain file, or the encoding, label row,
// delimiter, timestamp and columns detected), record parsing (each line's
// date, time and values), and alignment (each reading snapped, reduced and
// merged into the row of its time, in file order). The first file read into
// an unlabelled table gives the table its labels; later files fill the
// columns whose labels the table has. Everything the read says goes to `log`
// as it happens and into the report. Never throws for bad input.
ReadReport readDataFile(std::string_view path, TimeSeriesTable& table, const FileReadSettings& settings,
                        const ReadControl& control, MessageLog& log);

// The read of the file's first block of lines (about its first 128 KiB) into
// a table of its own, logging nothing: the report's ledger says how the
// sample's lines and fields are taken.
ReadReport readFileSample(std::string_view path, const FileReadSettings& settings);

// The layout of the file at `path` as the read would decide it, without
// reading the data: a refusal names its reason.
LayoutDetection detectFileLayout(std::string_view path, const FileReadSettings& settings);

}  // namespace korvane
