#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/log_line.h"
#include "input/layout/file_layout.h"

namespace korvane {

// What is found of one file's layout before it is read: the layout, or why
// there is none; what detection says of it; and how a read with it takes the
// lines and fields of the file's first block.
struct FileLayoutReport {
    std::optional<FileLayout> layout;
    std::string refusal;  // why there is no layout, and what would settle it
    // The layout as a layout file holds it (key = value lines), which --layout
    // and "Load Layout..." read back.
    std::string layoutText;
    std::vector<LogLine> notes;
    // The ledger of the first block: a line each for its lines, the lines read
    // past and the fields of its data lines.
    std::vector<std::string> ledger;
    // The warnings of that read that detection did not give.
    std::vector<LogLine> sampleWarnings;
};

}  // namespace korvane
