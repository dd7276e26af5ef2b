#include "input/records/label_row_in_data.h"

#include <algorithm>
#include <numeric>

#include "core/text.h"
#include "input/fields/field_splitter.h"
#include "input/fields/value_reader.h"
#include "input/records/record_parser.h"

namespace korvane {

namespace {

constexpr int timeSlot = ColumnSlots::time;
constexpr int passedSlot = ColumnSlots::passed;

void dropTrailingEmpty(std::vector<std::string>& words)
{
    while (!words.empty() && words.back().empty())
        words.pop_back();
}

std::vector<std::string> sortedNonEmpty(const std::vector<std::string>& words)
{
    std::vector<std::string> list;
    for (const std::string& word : words)
        if (!word.empty())
            list.push_back(word);
    std::sort(list.begin(), list.end());
    return list;
}

// The columns taken in the order the row names them, or nothing where a column would change its role.
std::vector<int> slotsInOrder(const std::vector<std::string>& row, std::span<const std::string> labels,
                              std::span<const int> slotOfColumn, std::size_t width)
{
    auto slotOf = [&](std::size_t column) { return column < slotOfColumn.size() ? slotOfColumn[column] : passedSlot; };
    std::vector<int> slotFrom(width);
    std::iota(slotFrom.begin(), slotFrom.end(), 0);
    for (std::size_t c = 0; c < row.size(); ++c) {
        if (row[c].empty()) {
            if (c >= labels.size() || !labels[c].empty())
                return {};
            continue;
        }
        const auto at = std::find(labels.begin(), labels.end(), row[c]);
        const auto old = static_cast<std::size_t>(at - labels.begin());
        const int from = slotOf(c);
        const int to = slotOf(old);
        if (from == timeSlot || to == timeSlot) {
            if (old != c)
                return {};
        } else if ((from >= 0) != (to >= 0)) {
            return {};
        } else if (from >= 0) {
            slotFrom[static_cast<std::size_t>(to)] = from;
        }
    }
    return slotFrom;
}

}  // namespace

std::vector<std::string> labelRowWords(std::string_view line, char delimiter)
{
    std::vector<std::string> words;
    FieldCursor cursor(line, delimiter);
    while (cursor.more())
        words.push_back(unquoteField(trim(cursor.next())));
    return words;
}

bool repeatsLabelLine(std::string_view line, std::string_view labelLine) noexcept
{
    auto bare = [](std::string_view s) {
        while (!s.empty() && (s.back() == '\r' || s.back() == '\n'))
            s.remove_suffix(1);
        return trim(s);
    };
    return !bare(labelLine).empty() && bare(line) == bare(labelLine);
}

std::optional<LabelRowSeen> readLabelRow(std::vector<std::string> row, std::span<const std::string> labels,
                                         std::span<const int> slotOfColumn, std::size_t width)
{
    std::size_t words = 0;
    std::size_t known = 0;
    for (const std::string& word : row) {
        if (word.empty())
            continue;
        if (classifyValue(word, '.').kind == ValueKind::number)
            return std::nullopt;
        ++words;
        known += std::find(labels.begin(), labels.end(), word) != labels.end();
    }
    if (words < 2 || known < 2 || known * 2 < words)
        return std::nullopt;
    LabelRowSeen seen;
    std::vector<std::string> own(labels.begin(), labels.end());
    dropTrailingEmpty(own);
    dropTrailingEmpty(row);
    if (row == own) {
        seen.sameOrder = true;
        seen.slotFrom.resize(width);
        std::iota(seen.slotFrom.begin(), seen.slotFrom.end(), 0);
        return seen;
    }
    // The same labels, each once, in another order.
    const std::vector<std::string> sorted = sortedNonEmpty(own);
    const bool distinct = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
    if (row.size() == own.size() && distinct && sortedNonEmpty(row) == sorted)
        seen.slotFrom = slotsInOrder(row, labels, slotOfColumn, width);
    return seen;
}

}  // namespace korvane
