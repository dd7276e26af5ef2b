#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "input/file_read_settings.h"
#include "input/layout/column_binding.h"
#include "input/layout/file_layout.h"

namespace korvane {

// How a read names a file's channels: the prefix, the channels of a
// detected layout, the labels of a plain file's first line.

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

}  // namespace korvane
