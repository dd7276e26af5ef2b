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

// From now on a write past the file size limit (ulimit -f) fails with EFBIG
// and is reported like any other failed write, rather than ending the
// program with SIGXFSZ; and every signal that would end the program and can
// be caught (an interrupt, a termination, a hangup, SIGQUIT, SIGALRM,
// SIGUSR1, SIGPIPE, a fault, ...) removes the noted files first, then ends
// the program as the signal would have. A signal that is ignored (nohup) or
// already has a handler (a sanitizer's) is left as it is.
void guardSavesAgainstSignals() noexcept;

}  // namespace korvane
