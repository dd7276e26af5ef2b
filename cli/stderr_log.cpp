#include "cli/stderr_log.h"

#include "cli/option_names.h"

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
    const std::string line = withFlags(text);
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
}

}  // namespace korvane
