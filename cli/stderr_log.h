#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "cli/progress_bar.h"
#include "core/message_log.h"
#include "core/quoted_name.h"

namespace korvane {

// The message log of the batch front end: every line of at least
// `quietest` severity goes to `out` as it is appended, one per line, in
// order. Selecting has no meaning on a stream. A progress bar drawn on the
// same stream is erased before each line. When information is left out, so
// is the line naming the file being read: each line about a file then
// begins with its name ("in.csv: ..."), as a script's reader expects.
class StderrLog : public MessageLog {
public:
    StderrLog(std::FILE* out, Severity quietest, ProgressBar* bar = nullptr) : out_(out), quietest_(quietest), bar_(bar)
    {}

    void add(Severity severity, std::string_view text, bool select) override;
    void selectLast() override {}
    void setSubject(std::string_view path) override { subject_ = shownName(path); }

private:
    std::FILE* out_;
    Severity quietest_;
    ProgressBar* bar_;
    std::string subject_;
};

}  // namespace korvane
