#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/message_log.h"
#include "input/channel_names.h"
#include "input/file_read_settings.h"
#include "input/layout/column_binding.h"
#include "input/layout/file_layout.h"

namespace korvane {

// The label rows of the files in `paths`, in order, merged into one list as
// label templates and "Labels Only" take them: a file whose layout is
// detected gives its channels; a plain file its first line split at its own
// delimiter, less the labels over its timestamp; a file whose layout cannot
// be found (a template that holds only labels) its first line. A file that
// cannot be opened or read, or whose first line is too long, is reported with
// the reason and passed over; `allRead` tells whether every file was read.
// The paths from `firstDataFile` on are data files whose every channel is
// wanted: a plain one gives its channels as a read of it names them (a
// repeated label numbered, fields beyond the labels named after the file).
std::vector<std::string> mergeLabelFiles(std::span<const std::string> paths, const SettingsForFile& settingsForFile,
                                         MessageLog& log, bool& allRead,
                                         std::size_t firstDataFile = static_cast<std::size_t>(-1));

}  // namespace korvane
