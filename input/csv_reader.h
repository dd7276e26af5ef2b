#pragma once

#include <string_view>

#include "core/message_log.h"
#include "core/processing_settings.h"
#include "core/reading_host.h"
#include "core/time_series_table.h"

namespace korvane {

// How a read of one data file ended.
enum class ReadResult {
    Finished = 0,  // the file was read to its end
    Stopped = 1,   // the read ended early because stopRequested was set
    Failed = 2,    // the read ended on an error; rows stored before it stay
};

// Reads one time-stamped data file into `table`: the header fixes which
// columns are taken (an unlabelled table adopts the file's labels), every
// data line is parsed, filtered, snapped to the interval and merged into the
// row of its time. Progress and errors go to `log`; the window state
// (readBusy, stopRequested, labelFiles, headerLabels) is taken from `host`,
// which is pumped after every stored line. The caller sets readBusy and the
// reading state before the call. Never throws for bad input.
ReadResult readCsvFile(std::string_view path, TimeSeriesTable& table, SettingsProvider& settings, ReadingHost& host,
                       MessageLog& log);

}  // namespace korvane
