#pragma once

#include <cstdio>
#include <string_view>

#include "cli/progress_bar.h"
#include "core/message_log.h"

namespace korvane {

// The message log of the batch front end: every line goes to `out` as it is
// appended, one per line, in order. Selecting has no meaning on a stream.
// A progress bar drawn on the same stream is erased before each line.
class StderrLog : public MessageLog {
public:
    explicit StderrLog(std::FILE* out, ProgressBar* bar = nullptr) : out_(out), bar_(bar) {}

    void append(std::string_view line) override;
    void appendAndSelect(std::string_view line) override { append(line); }
    void selectLast() override {}

private:
    std::FILE* out_;
    ProgressBar* bar_;
};

// A log that drops every line (--quiet).
class QuietLog : public MessageLog {
public:
    void append(std::string_view) override {}
    void appendAndSelect(std::string_view) override {}
    void selectLast() override {}
};

}  // namespace korvane
