#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "input/records/record.h"

namespace korvane {

// The words of a label row as one line gives them, one per field: padding
// and quotes dropped.
std::vector<std::string> labelRowWords(std::string_view line, char delimiter);

// Whether a row inside the data that holds no timestamp names the file's
// columns again: its words (`row`, one per field or per column, as
// labelRowWords or wordsUnderColumns give them) are no numbers, at least two
// of them and at least half are labels of the label row (`labels`, one per
// column; a label row shorter than the data ends in empty ones).
// Then it says how the columns after it are read: in the same order, in
// another order of the same labels (where every column keeps its role: the
// timestamp's stay in place, channels taken move among channels taken,
// columns read past among columns read past), or not as the label row's
// columns at all. `slotOfColumn` is each column's place among the columns
// taken (ColumnSlots), `width` how many are taken.
std::optional<LabelRowSeen> readLabelRow(std::vector<std::string> row, std::span<const std::string> labels,
                                         std::span<const int> slotOfColumn, std::size_t width);

// A line that is the label row as it stands (padding aside): its repeat.
bool repeatsLabelLine(std::string_view line, std::string_view labelLine) noexcept;

}  // namespace korvane
