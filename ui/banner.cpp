/*
 * Appends the banner lines to the log in order, as information.
 */
#include "ui/banner.h"

namespace korvane {

void writeBanner(MessageLog& log)
{
    for (std::string_view line : bannerLines)
        log.append(Severity::info, line);
}

}  // namespace korvane
