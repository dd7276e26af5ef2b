#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace korvane::test {

// What one run of korvane-cli left behind.
struct CliRun {
    int status = -1;  // the exit status, or -1 when the process did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs the korvane-cli binary of this build with `args` in the folder `dir`,
// capturing its standard output and error, and waits for it.
CliRun runCli(const std::vector<std::string>& args, const std::filesystem::path& dir);

// The whole content of a file, or "" when it cannot be read.
std::string readFile(const std::filesystem::path& path);

// The lines of `text`, split at "\n".
std::vector<std::string> splitLines(const std::string& text);

}  // namespace korvane::test
