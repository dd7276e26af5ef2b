#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/log_line.h"

namespace korvane {

// Names every repeat of an earlier label "<label> (2)", "<label> (3)" ...
// (never a name the list already holds). Empty labels and the date and time
// names are left alone. Returns one warning per label that was repeated.
std::vector<LogLine> nameRepeatedLabels(std::vector<std::string>& labels, std::size_t from = 0);

}  // namespace korvane
