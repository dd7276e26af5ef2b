#pragma once

#include <array>
#include <string_view>

#include "core/message_log.h"

namespace korvane {

// The lines the main window shows when it starts. Lines 6 to 12 describe the
// start-up settings as fixed text; they are not built from the controls.
inline constexpr std::array<std::string_view, 13> bannerLines{
    "Brimholt: Korvane (KVN) v1.4.",
    "Developed by the Brimholt measurement engineering group.",
    "Please see the Korvane User's Guide for instructions.",
    "Enter a headings file or a data file to begin.",
    "Data files may be dropped onto KVN after parameters have been reviewed.",
    "NOTE CURRENT SETTINGS:",
    "- Data is being reduced by AVERAGING",
    "- Time bracketing is DISABLED",
    "- Data interval is set to 1 MINUTE",
    "- CSV delimiter for output is -> ,",
    "- CSV Input/Output Date Format is MM/DD/YYYY",
    "- Output Datafiles are not being split by day.",
    "KVN is ready to read template file or data.",
};

// Appends the banner to `log` without selecting any line.
void writeBanner(MessageLog& log);

}  // namespace korvane
