/*
 * Decides which table column takes each value field of a data file, matching by label text.
 * bindColumns first gives an unlabelled table its labels, then asks a ColumnsByLabel for the
 * column of every usable field; that object may append columns as it goes. Its lookup holds views
 * into the table's label strings, so nothing else may grow or replace those labels while it is in
 * use. timestampLabelCount works apart from this, from the header and the field counts alone.
 */
#include "input/layout/column_binding.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/date_time_names.h"
#include "core/limits.h"
#include "input/layout/row_traits.h"

namespace korvane {

void adoptLabels(TimeSeriesTable& table, std::vector<std::string> labels, MessageLog& log)
{
    if (labels.size() > limits::maxColumns) {
        log.appendAndSelect(Severity::error, std::to_string(labels.size() - limits::maxColumns) +
                                                 " labels past the first " + std::to_string(limits::maxColumns) +
                                                 " were not taken: a table holds at most " +
                                                 std::to_string(limits::maxColumns) + " columns.");
        labels.resize(limits::maxColumns);
    }
    table.labels = std::move(labels);
    // The old units belonged to the labels just replaced; columnOf grows the list again when it
    // adds a column.
    table.units.clear();
}

std::size_t timestampLabelCount(const std::vector<std::string>& labels, PlainFields fields)
{
    std::size_t first = 0;
    while (first < labels.size() && isDateTimeName(labels[first]))
        ++first;
    // A header as wide as the data names the timestamp's fields one by one;
    // a header one field short names a two-field timestamp with one label.
    if (fields.timestamp > 0 && labels.size() == fields.total) {
        first = std::max(first, std::min(fields.timestamp, labels.size()));
    } else if (fields.timestamp > 1 && labels.size() + fields.timestamp - 1 == fields.total) {
        // Date, T1, T2 over four fields with a two-field timestamp: 3 + 2 - 1 = 4, so at least one
        // label is the timestamp's.
        first = std::max<std::size_t>(first, 1);
    } else {
        // A row that names fewer fields than the data has names them from the
        // left: its leading labels that name a time (TIMESTAMP, Datum) stand
        // over the timestamp.
        std::size_t overTime = 0;
        while (overTime < labels.size() && overTime < fields.timestamp && namesTime(labels[overTime]))
            ++overTime;
        first = std::max(first, overTime);
    }
    return first;
}

ColumnsByLabel::ColumnsByLabel(TimeSeriesTable& table, std::size_t newLabelsAtMost, NewLabels newLabels)
    : table_(table), newLabels_(newLabels)
{
    // A reallocation would move the strings and leave the views in `columns_` dangling, so the
    // room is taken before the first view is made.
    if (newLabels_ == NewLabels::taken)
        table_.labels.reserve(table_.labels.size() + std::min(newLabelsAtMost, limits::maxColumns));
    columns_.reserve(table_.labels.size());
    for (std::size_t i = 0; i < table_.labels.size(); ++i)
        if (!table_.labels[i].empty())
            columns_.emplace(table_.labels[i], static_cast<int>(i));
}

int ColumnsByLabel::columnOf(const std::string& label, std::string_view unit)
{
    if (label.empty())
        return -1;
    if (const auto it = columns_.find(label); it != columns_.end())
        return it->second;
    if (newLabels_ == NewLabels::readPast)
        return -1;
    // Full capacity counts as no room too: push_back would then reallocate under the views.
    if (table_.labels.size() >= limits::maxColumns || table_.labels.size() == table_.labels.capacity()) {
        ++noRoom_;
        return -1;
    }
    const int column = static_cast<int>(table_.labels.size());
    table_.labels.push_back(label);
    table_.units.resize(table_.labels.size());
    table_.units.back() = std::string(unit);
    // The key views the table's own copy, since `label` may be a temporary, as it is in
    // bindColumns.
    columns_.emplace(table_.labels.back(), column);
    return column;
}

void ColumnsByLabel::reportNoRoom(MessageLog& log) const
{
    if (noRoom_ == 0)
        return;
    log.appendAndSelect(Severity::error, std::to_string(noRoom_) +
                                             (noRoom_ == 1 ? " label of this file was" : " labels of this file were") +
                                             " not taken: a table holds at most " +
                                             std::to_string(limits::maxColumns) + " columns.");
}

std::vector<int> bindColumns(std::span<const std::string> headerFields, std::size_t firstValue,
                             const std::vector<std::string>& headerLabels, TimeSeriesTable& table, MessageLog& log,
                             std::string_view labelPrefix, NewLabels newLabels)
{
    // Read before adoptLabels fills the table. A label still missing after adoption was cut off or
    // is not in `headerLabels`, so it is read past, not appended.
    const bool adopting = table.labels.empty();
    if (adopting)
        adoptLabels(table, headerLabels, log);

    // The first column of each label, looked up once per field.
    ColumnsByLabel columns(table, headerFields.size(), adopting ? NewLabels::readPast : newLabels);
    std::vector<int> columnMap;
    // min keeps the unsigned subtraction from wrapping when `firstValue` exceeds the field count.
    columnMap.reserve(headerFields.size() - std::min(firstValue, headerFields.size()));
    std::unordered_set<std::string_view> seen;
    for (std::size_t i = 0; i < headerFields.size(); ++i) {
        const std::string& label = headerFields[i];
        // Runs for the timestamp's labels as well, so a value field that repeats one of them is
        // read past.
        const bool fresh = seen.insert(label).second;
        if (i < firstValue)
            continue;
        const bool takes = fresh && !label.empty() && !isDateTimeName(label);
        // A skipped field still gets an entry, which keeps the map in step with the data:
        // TIMESTAMP, T1, T1, T2 with `firstValue` 1, no prefix and a table of T1, T2 gives 0, -1,
        // 1.
        columnMap.push_back(takes ? columns.columnOf(std::string(labelPrefix) + label) : -1);
    }
    columns.reportNoRoom(log);
    return columnMap;
}

}  // namespace korvane
