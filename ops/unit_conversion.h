#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/message_log.h"
#include "core/processing_settings.h"
#include "core/time_series_table.h"

namespace korvane {

// The mask is at most this many characters of the mask box.
inline constexpr std::size_t maxMaskLength = 18;

// The mask proposed when conversion item `conversion` is chosen ("ERR"
// outside 0 to 7).
std::string_view proposedMask(int conversion);

// The first maxMaskLength characters (UTF-8 code points) of the box text.
std::string maskFromText(std::string_view text);

// Applies conversion `conversion` (0 to 7) to every present value of every
// column whose label contains `mask`. Absent entries stay absent. Returns the
// number of columns converted; with an empty mask or a conversion outside 0
// to 7 it does nothing, logs nothing and returns 0.
int convertColumns(TimeSeriesTable& table, std::string_view mask, int conversion, MessageLog& log);

// The "Convert Units" command: reads the conversion and the mask, logs the
// choice, refuses an empty mask, converts and selects the last line.
void convertUnits(TimeSeriesTable& table, const SettingsProvider& settings, MessageLog& log);

}  // namespace korvane
