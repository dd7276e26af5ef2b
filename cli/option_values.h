#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/cli_job.h"

namespace korvane {

// Converters from the text of one korvane-cli option to its value. Each
// returns nothing for text it does not know; nothing is guessed.

// none, 10s, 1m, 2m, 5m, 10m, 15m: the interval box index 0 to 6.
std::optional<int> intervalFromText(std::string_view text);
// average, sample: the reduction box index.
std::optional<int> reductionFromText(std::string_view text);
// An index 0 to 12 or the exact item text of the date-format box.
std::optional<int> dateFormatFromText(std::string_view text);
// An index 0 to 7 or the exact item text of the conversion box.
std::optional<int> conversionFromText(std::string_view text);
// none, 1 to 7, month: the split box index 0 to 8.
std::optional<int> splitFromText(std::string_view text);
// One character, empty for no delimiter; "tab" and "\t" stand for a tab.
std::optional<std::string> delimiterFromText(std::string_view text);
// HH:MM:SS-HH:MM:SS, each a valid time of day.
std::optional<std::pair<TimeOfDay, TimeOfDay>> bracketFromText(std::string_view text);
// YYYY-MM-DD, a calendar date from 1970 on.
std::optional<DateTimeFields> dateFromText(std::string_view text);
// LABEL=VALUE with a non-empty label and a decimal number.
std::optional<FillRequest> fillFromText(std::string_view text);

// The accepted values of the list options, for messages and help.
inline constexpr std::string_view intervalChoices = "none, 10s, 1m, 2m, 5m, 10m, 15m";
inline constexpr std::string_view reductionChoices = "average, sample";
inline constexpr std::string_view splitChoices = "none, 1, 2, 3, 4, 5, 6, 7, month";

}  // namespace korvane
