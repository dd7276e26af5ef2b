#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/cli_job.h"
#include "core/conversion.h"
#include "core/date_format.h"
#include "core/interval.h"
#include "core/reduction.h"
#include "core/split_output.h"
#include "core/time_of_day.h"

namespace korvane {

// Converters from the text of one korvane-cli option to its value. Each
// returns nothing for text it does not know; nothing is guessed.

// none, 10s, 1m, 2m, 5m, 10m, 15m.
std::optional<Interval> intervalFromText(std::string_view text);
// average, sample.
std::optional<Reduction> reductionFromText(std::string_view text);
// An index 0 to 12 of the date-format list or the exact item text.
std::optional<DateFormat> dateFormatFromText(std::string_view text);
// An index 0 to 7 of the conversion list or the exact item text.
std::optional<Conversion> conversionFromText(std::string_view text);
// none, 1 to 7, month.
std::optional<SplitOutput> splitFromText(std::string_view text);
// One character that keeps the output readable; "tab" and "\t" stand for a tab.
std::optional<std::string> delimiterFromText(std::string_view text);
// HH:MM:SS-HH:MM:SS, each a valid time of day.
std::optional<std::pair<TimeOfDay, TimeOfDay>> bracketFromText(std::string_view text);
// YYYY-MM-DD, a calendar date from 1970 on.
std::optional<DateTimeFields> dateFromText(std::string_view text);
// LABEL=VALUE with a non-empty label and a decimal number.
std::optional<FillRequest> fillFromText(std::string_view text);

// A number of decimals from 0 to maxDecimals.
std::optional<int> decimalsFromText(std::string_view text);
// A number of threads, 1 to limits::maxThreads.
std::optional<unsigned> threadsFromText(std::string_view text);
// The text written for an absent value: any text without a line end or a
// double quote (the empty text too).
std::optional<std::string> missingFromText(std::string_view text);

// The accepted values of the list options, for messages and help.
std::string intervalChoices();
std::string reductionChoices();
std::string splitChoices();

}  // namespace korvane
