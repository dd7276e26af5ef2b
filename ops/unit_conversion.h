#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/conversion.h"
#include "core/message_log.h"
#include "core/time_series_table.h"

namespace korvane {

// The mask as the mask box gives it: its first characters (UTF-8 code points).
std::string maskFromText(std::string_view text);

// Applies `conversion` to every present value of every column whose label
// contains `mask`. Absent entries stay absent. Returns the number of columns
// converted; an empty mask converts nothing and logs nothing.
int convertColumns(TimeSeriesTable& table, std::string_view mask, Conversion conversion, MessageLog& log);

// The "Convert Units" command: logs the choice, refuses a missing
// conversion or an empty mask, converts and selects the last line.
void convertUnits(TimeSeriesTable& table, std::optional<Conversion> conversion, std::string_view maskText,
                  MessageLog& log);

}  // namespace korvane
