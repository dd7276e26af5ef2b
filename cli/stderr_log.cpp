/*
 * Filters log lines by severity before touching the stream, so a dropped line leaves the progress
 * bar drawn; written lines are flushed at once.
 */
#include "cli/stderr_log.h"

namespace korvane {

void StderrLog::add(Severity severity, std::string_view text, bool)
{
    if (severity < quietest_)
        return;
    if (bar_)
        bar_->erase();
    if (quietest_ > Severity::info && !subject_.empty()) {
        std::fwrite(subject_.data(), 1, subject_.size(), out_);
        std::fputs(": ", out_);
    }
    std::fwrite(text.data(), 1, text.size(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
}

}  // namespace korvane
