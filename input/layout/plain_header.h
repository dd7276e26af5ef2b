#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/date_format.h"
#include "core/log_line.h"

namespace korvane {

// The date format a plain file is read in, decided once at its start.
struct FormatDecision {
    std::optional<DateFormat> format;  // nothing: no format reads the file
    bool searched = false;             // the selected format did not read it
    std::vector<LogLine> transcript;   // what the decision says, in order
    std::vector<bool> selects;         // per transcript line: shown selected
};

// Decides the format from the file's first data line: the selected format
// when it reads the line, else the first format of the list that does, with
// the messages of the search (each format's own failure and a note per
// format tried). With no data line, the selected format stays.
FormatDecision decideFormat(std::optional<std::string_view> firstDataLine, std::optional<DateFormat> selected);

// The field delimiter of a plain file's label line: a comma, else a
// semicolon, else a tab; nothing for a line without any.
std::optional<char> labelLineDelimiter(std::string_view labelLine);

// Whether the label line has enough fields for the selected format: formats
// whose timestamp may span two fields need two delimiters in it.
bool labelLineFitsFormat(std::string_view labelLine, char delimiter, std::optional<DateFormat> selected);

}  // namespace korvane
