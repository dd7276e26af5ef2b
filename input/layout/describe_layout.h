#pragma once

#include <string>
#include <vector>

#include "input/layout/file_layout.h"

namespace korvane {

// The short block of log lines that says how a detected file is read: the
// encoding, where the labels stand, the lines read past, the delimiter and
// decimal mark, the timestamp (columns, pattern, zone), the channels with
// their units and the columns read past. Column numbers count from 1. A
// plain file gets no block (an empty list).
std::vector<std::string> describeLayout(const FileLayout& layout);

// "," ";" "tab" "white space" or the character, as the log and the layout text name a delimiter.
std::string delimiterName(char delimiter);

}  // namespace korvane
