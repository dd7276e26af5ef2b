#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/log_line.h"
#include "input/labels/repeated_labels.h"
#include "input/layout/file_layout.h"

namespace korvane {

// The label row of a plain file as a data read takes it.
struct PlainHeader {
    // The row's labels, one per field of a data line: split at the row's own
    // delimiter (the data's, or else the comma, semicolon or tab it holds),
    // a repeated label named "Usage (2)", "Usage (3)" ..., and fields the
    // row has no label for named "<file name>.<field number>".
    std::vector<std::string> fields;
    // How many of the leading labels name the timestamp: the first value
    // field's label is fields[firstValue].
    std::size_t firstValue = 0;
    // Warnings that say which labels were renamed or made up.
    std::vector<LogLine> warnings;
};

// Reads a plain file's label row (its first line, as labelLineText gives
// it) for the data lines of `layout`: `fileName` names the fields the row
// has no label for.
PlainHeader plainHeader(std::string_view labelText, const FileLayout& layout, std::string_view fileName);

// The delimiter a plain file's label row is split at: the data's, when the
// row holds it; else the comma, semicolon or tab it holds.
char plainHeaderDelimiter(std::string_view labelText, char dataDelimiter) noexcept;

}  // namespace korvane
