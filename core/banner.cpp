/*
 * Puts the banner's lines into the message log in their stored order.
 */
#include "core/banner.h"

namespace korvane {

void writeBanner(MessageLog& log)
{
    for (std::string_view line : bannerLines)
        log.append(line);
}

}  // namespace korvane
