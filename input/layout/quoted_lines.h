#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "input/layout/file_layout.h"
#include "input/layout/layout_sample.h"

namespace korvane {

// A sample whose quoted fields hold line ends ("Temp<LF>[C]"), with each such
// field's lines joined into the line it begins on, its line ends written as
// spaces. The lines it took in stay as blank lines, so that every line keeps
// its number.
struct QuotedLineJoin {
    SampleText text;  // the lines only: views into the sample or into `joined`
    std::vector<std::unique_ptr<std::string>> joined;
    // Per head line: the last line it runs over (its own index for a line that took in none).
    std::vector<std::size_t> headLastLine;

    // A label row of the layout that runs over several lines says so (layout.labelLastLine).
    void markLabelRow(FileLayout& layout) const;
};

// The sample's lines with quoted fields that hold line ends joined, by the
// splitter's rules for `delimiter` and within the bounds a read joins lines
// in (maxQuotedFieldLines, maxQuotedFieldBytes); nothing when no quoted
// field of the sample holds a line end.
std::unique_ptr<QuotedLineJoin> joinQuotedLineEnds(const SampleText& sample, char delimiter);

}  // namespace korvane
