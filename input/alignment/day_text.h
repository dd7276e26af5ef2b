#pragma once

#include <string>

#include "core/data_row.h"

namespace korvane {

// The local date of `time` as "Wednesday, March 25, 2015" (full weekday
// name, full month name, two-digit day, four-digit year), in English
// whatever the process locale.
std::string longDateText(TimeValue time);

}  // namespace korvane
