#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/message_log.h"
#include "input/file_read_settings.h"
#include "input/layout/column_binding.h"
#include "input/layout/file_layout.h"

namespace korvane {

// "<file name without extension>." when the settings ask for prefixed
// labels, else nothing.
std::string labelPrefix(std::string_view path, const FileReadSettings& settings);

// The channels of a detected layout as a read names them: the label of
// every column of role channel, after `prefix`.
std::vector<std::string> channelLabels(const FileLayout& layout, std::string_view prefix);

// The label text of a plain file's first line: without a delimiter that
// ends it as it ends every data line, since the empty label after it names
// no field.
std::string_view plainLabelText(std::string_view firstLine, const FileLayout& layout) noexcept;

// How a plain file of `layout` spans its fields, its channels' labels after
// `prefix` (which must outlive the result).
PlainFields plainFieldsOf(const FileLayout& layout, std::string_view prefix) noexcept;

// The labels over a plain file's timestamp fields, after `prefix` as its
// channels' labels are: they name no channel.
std::vector<std::string> plainTimestampLabels(std::string_view labelText, const FileLayout& layout,
                                              std::string_view prefix);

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
