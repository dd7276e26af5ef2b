#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvane::test {

// What one run of korvane-cli left behind.
struct CliRun {
    int status = -1;  // the exit status, or -1 when the process did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
    bool timedOut = false;
    int signal = 0;  // the signal that ended the run, if one did
};

// A user to run as, with a group and no supplementary groups.
struct CliUser {
    uid_t uid = 0;
    gid_t gid = 0;
};

// How a run is started beyond its arguments.
struct CliStart {
    std::optional<std::string> input;      // written to standard input through a pipe; else /dev/null
    std::string zone = "UTC";              // TZ of the run
    bool closedStdout = false;             // standard output closed before the program starts
    bool closedStderr = false;             // standard error closed before the program starts
    std::string stdoutPath;                // standard output goes to this file (e.g. /dev/full); else captured
    std::vector<std::string> environment;  // NAME=VALUE, set for the run
    // Descriptors opened for appending (as a shell's N>>name) on files of the
    // run's folder; descriptor 1 here is not captured.
    std::vector<std::pair<int, std::string>> appendTo;
    bool stdoutPipe = false;  // standard output is a pipe, read to its end into CliRun::out
    // Standard output is a pipe whose reading end is closed, and SIGPIPE is
    // ignored, so that writing to it fails with EPIPE.
    bool closedPipe = false;
    // Standard error is a pipe that is full and never read: the first line
    // the run logs blocks it there, until a signal ends it.
    bool blockedStderr = false;
    // Sent to the run once it holds a file of its folder open for writing
    // (other than its standard output): in the middle of a save.
    int signalWhileWriting = 0;
    std::optional<std::uint64_t> fileSizeLimit;  // bytes, as ulimit -f sets it
    std::optional<CliUser> user;                 // the run's user, set just before it starts (needs root)
};

// Runs the korvane-cli binary of this build with `args` in the folder `dir`,
// capturing its standard output and error, and waits for it (a run that has
// not ended after two minutes is killed and counted as timed out).
CliRun runCli(const std::vector<std::string>& args, const std::filesystem::path& dir, const CliStart& start = {});

// The whole content of a file, or "" when it cannot be read.
std::string readFile(const std::filesystem::path& path);

// The lines of `text`, split at "\n".
std::vector<std::string> splitLines(const std::string& text);

}  // namespace korvane::test
