#pragma once

#include <optional>

#include "cli/cli_job.h"

namespace korvane {

// Exit status of a command line that cannot be run.
inline constexpr int usageErrorStatus = 2;

// The command line read into a job, or the status to exit with at once:
// 0 after --help or --version (printed on stdout), usageErrorStatus after a
// usage error (a message naming the bad option or value on stderr).
struct ParsedCommandLine {
    CliJob job;
    std::optional<int> exitNow;
};

ParsedCommandLine parseCommandLine(int argc, const char* const* argv);

}  // namespace korvane
