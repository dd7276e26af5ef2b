#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <QString>

namespace korvane {

// The heading of column `column` of the grid and its entry in the plot's
// legend: the label, followed by its unit in brackets where `units` names
// one ("T1 [°C]"), unless the label shows it already ("Temp [°C]",
// "Flow (l/s)"). `units` runs parallel to `labels` and may be shorter.
QString columnHeading(const std::vector<std::string>& labels, const std::vector<std::string>& units,
                      std::size_t column);

}  // namespace korvane
