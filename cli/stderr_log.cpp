#include "cli/stderr_log.h"

namespace korvane {

void StderrLog::append(std::string_view line)
{
    if (bar_)
        bar_->erase();
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
}

}  // namespace korvane
