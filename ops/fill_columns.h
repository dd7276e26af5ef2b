#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/message_log.h"
#include "core/time_series_table.h"

namespace korvane {

// Writes `value` into every column whose label contains `label` (every
// entry, or only the absent ones with `onlyEmpty`). Entries beyond a row's
// values are passed over. Returns the number of entries written; 0 with
// nothing logged for an empty label or a table without labels or rows.
std::size_t fillColumns(TimeSeriesTable& table, std::string_view label, double value, bool onlyEmpty, MessageLog& log);

// The value text of the Fill Value dialog as a number: leading white space,
// an optional sign, digits with an optional decimal point and exponent; 0
// when the text does not begin with a number.
double fillValueFromText(std::string_view text);

// The line the Fill Value dialog shows for a fill of `count` entries.
std::string fillResultLine(std::size_t count);

// The dialog's adapter: fillColumns with the value read from `valueText`.
std::size_t fillColumnsFromText(TimeSeriesTable& table, std::string_view label, std::string_view valueText,
                                bool onlyEmpty, MessageLog& log);

}  // namespace korvane
