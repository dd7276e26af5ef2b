#pragma once

#include <cstddef>
#include <string>

#include "input/read_control.h"

namespace korvane {

// What the progress bar shows: how far the whole work has come, in tenths
// of a percent, and the text written on the bar.
struct ProgressShown {
    int permille = 0;
    std::string text;

    bool operator==(const ProgressShown&) const = default;
};

// A read of `files` files, within file `file` (from 0): the bar fills once
// over all the files, each file taking an equal part, and its text names
// the file ("file 2 of 3 · 45%").
ProgressShown readProgressShown(std::size_t file, std::size_t files, const ReadProgress& progress);

// A save that has written `rowsWritten` of `rows` rows ("saving · 45%").
ProgressShown saveProgressShown(std::size_t rowsWritten, std::size_t rows);

}  // namespace korvane
