#pragma once

#include <string_view>

namespace korvane {

// The temporary files being written, kept where a signal handler can reach
// them: a program stopped by a signal removes them rather than leaving them
// beside the files they were to replace.
class TemporaryFileNote {
public:
    // Notes `path` (a path too long to keep is not noted).
    explicit TemporaryFileNote(std::string_view path) noexcept;
    TemporaryFileNote(const TemporaryFileNote&) = delete;
    TemporaryFileNote& operator=(const TemporaryFileNote&) = delete;
    // The file is done with: renamed into place or removed.
    ~TemporaryFileNote();

private:
    int slot_ = -1;
};

// Removes every noted file; safe to call from a signal handler.
void removeNotedTemporaryFiles() noexcept;

// From now on an interrupt, a termination or a hangup removes the noted
// files and then ends the program as the signal would have.
void removeTemporaryFilesOnSignals() noexcept;

}  // namespace korvane
