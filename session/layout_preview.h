#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "input/layout/file_layout.h"

namespace korvane {

// What a line of a file's start is to its layout.
enum class LineRole {
    preamble,  // before the label row (or the data, without one)
    labels,    // the label row
    units,     // the units row
    readPast,  // between the labels and the data
    data,      // a data line
};

// One line of the preview: its text (UTF-8) and, on data lines, where the
// timestamp's fields stand in it (byte offset and length).
struct PreviewLine {
    int number = 0;  // from 1
    LineRole role = LineRole::data;
    std::string text;
    std::vector<std::pair<std::size_t, std::size_t>> timeFields;
};

// The first `count` lines of `bytes` (a file's start) as `layout` reads
// them: decoded, split at LF, CR LF and CR, each cut to `maxLineLength`
// bytes for showing, with its role and timestamp fields marked.
std::vector<PreviewLine> previewLines(std::string_view bytes, const FileLayout& layout, int count,
                                      std::size_t maxLineLength = 400);

// The role of line `number` (from 1) under `layout`.
LineRole lineRole(int number, const FileLayout& layout);

// Where each field of `line` stands (byte offset and length), as a read
// splits the line at `delimiter`.
std::vector<std::pair<std::size_t, std::size_t>> fieldSpans(std::string_view line, char delimiter);

// The short name of a role as the preview shows it: "preamble", "labels",
// "units", "skipped", "data".
std::string_view lineRoleName(LineRole role);

// The first bytes of the file at `path` (at most `limit`); empty when it
// cannot be read.
std::string fileStart(const std::string& path, std::size_t limit);

}  // namespace korvane
