#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// The label text of a file's first line: without a leading UTF-8 byte-order
// mark, without its line end (LF or CR LF), and ending at a NUL byte as the
// line would for the C library.
std::string_view labelLineText(std::string_view firstLine) noexcept;

// Splits label lines into labels. Fields are separated by the delimiter (a
// comma unless the file uses another); a field loses one leading space; a
// field that begins with a double quote, does not end with one and is longer
// than one character opens a quoted label, which takes the following fields
// (each after the delimiter) until one that ends with a double quote. Labels
// keep their quotes. A quoted label still open at the end of a line carries
// over to the next line given to the same splitter.
class LabelLineSplitter {
public:
    explicit LabelLineSplitter(char delimiter = ',') : delimiter_(delimiter) {}

    // Appends the complete labels of `line` (as given by labelLineText) to
    // `labels`. An empty line has no fields.
    void split(std::string_view line, std::vector<std::string>& labels);

    bool quoteOpen() const noexcept { return open_; }
    char delimiter() const noexcept { return delimiter_; }

private:
    char delimiter_;
    bool open_ = false;
    std::string quoted_;
};

}  // namespace korvane
