#pragma once

#include <string_view>

#include "core/message_log.h"
#include "core/read_settings.h"
#include "core/time_series_table.h"
#include "input/read_control.h"
#include "input/read_report.h"

namespace korvane {

// Reads one time-stamped data file into the table, in stages: the file's
// layout (its label line, delimiter and date format, decided at its start),
// record parsing (each line's date, time and values), and alignment (each
// reading snapped, reduced and merged into the row of its time, in file
// order). The first file read into an unlabelled table gives the table its
// labels; later files fill the columns whose labels the table has.
// Everything the read says goes to `log` as it happens and into the report.
// Never throws for bad input.
ReadReport readDataFile(std::string_view path, TimeSeriesTable& table, const ReadSettings& settings,
                        const ReadControl& control, MessageLog& log);

}  // namespace korvane
