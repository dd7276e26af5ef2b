#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// The first line of a file as text mode reads it: CR LF becomes "\n", the
// "\n" is kept when the line has one.
struct FirstLine {
    std::string text;
    bool tooLong = false;  // the line runs past `limit` characters
};

// Reads at most `limit` characters (plus the line end) of the first line of
// the file at `path`; nothing when it cannot be opened or read.
std::optional<FirstLine> readFirstLine(const std::string& path, std::size_t limit);

}  // namespace korvane
