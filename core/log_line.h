#pragma once

#include <string>
#include <utility>

namespace korvane {

// What a log line says happened to the user's data, so that a front end can
// tell an error from a note without reading the text.
enum class Severity {
    info,     // progress and results: nothing was lost
    note,     // something worth knowing that changed nothing the user asked for
    warning,  // part of the input was read past or taken in a way the user should check
    error,    // a file, a line's readings or an output was lost or refused
};

// One line of the message log.
struct LogLine {
    Severity severity = Severity::info;
    std::string text;

    bool operator==(const LogLine&) const = default;
};

}  // namespace korvane
