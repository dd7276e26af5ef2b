#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/message_log.h"
#include "core/processing_settings.h"
#include "core/reading_host.h"
#include "core/time_series_table.h"
#include "input/label_list_reader.h"

namespace korvane {

// The longest path (in bytes) that the label commands take into labelFiles.
inline constexpr std::size_t maxLabelPath = 259;

// "Read Label Template" once the file dialog has answered: an empty path is
// reported as not entered; otherwise the path is shown in the template box,
// added to labelFiles (earlier templates stay) and the union of all their
// label lines becomes the table's labels. Selects the last log line.
// Returns false when nothing was read.
bool readLabelTemplate(std::string_view path, TimeSeriesTable& table, ReadingState& state, SettingsProvider& settings,
                       Clipboard& clipboard, MessageLog& log);

// A drop of files while "Labels Only" is ticked: the label lines of the
// dropped files, read in byte order of their paths, go to the clipboard and
// become the table's labels; then labelFiles is emptied and "Labels Only" is
// switched off. Returns readLabelList's result.
bool readDroppedLabelFiles(std::span<const std::string> paths, TimeSeriesTable& table, ReadingState& state,
                           SettingsProvider& settings, Clipboard& clipboard, MessageLog& log);

}  // namespace korvane
