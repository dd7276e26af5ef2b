#include "input/layout/column_binding.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/date_time_names.h"
#include "core/limits.h"
#include "input/labels/label_line.h"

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
    table.units.clear();
}

std::size_t timestampLabelCount(const std::vector<std::string>& labels, PlainFields fields)
{
    std::size_t first = 0;
    while (first < labels.size() && isDateTimeName(labels[first]))
        ++first;
    // A header as wide as the data names the timestamp's fields one by one;
    // a header one field short names a two-field timestamp with one label.
    if (fields.timestamp > 0 && labels.size() == fields.total)
        first = std::max(first, std::min(fields.timestamp, labels.size()));
    else if (fields.timestamp > 1 && labels.size() + fields.timestamp - 1 == fields.total)
        first = std::max<std::size_t>(first, 1);
    return first;
}

std::vector<int> bindColumns(std::string_view headerLine, char delimiter, const std::vector<std::string>& headerLabels,
                             TimeSeriesTable& table, MessageLog& log, PlainFields fields)
{
    if (table.labels.empty())
        adoptLabels(table, headerLabels, log);

    // The first column of each label, looked up once per field.
    std::unordered_map<std::string_view, int> columnOf;
    columnOf.reserve(table.labels.size());
    for (std::size_t i = 0; i < table.labels.size(); ++i)
        if (!table.labels[i].empty())
            columnOf.emplace(table.labels[i], static_cast<int>(i));

    std::vector<std::string> labels;
    LabelLineSplitter splitter(delimiter);
    splitter.split(headerLine, labels);

    const std::size_t first = timestampLabelCount(labels, fields);

    std::vector<int> columnMap;
    columnMap.reserve(labels.size() - first);
    std::unordered_set<std::string_view> seen;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::string& label = labels[i];
        bool fresh = seen.insert(label).second;
        if (i < first)
            continue;
        bool takes = fresh && !label.empty() && !isDateTimeName(label);
        auto it = columnOf.end();
        if (takes && fields.labelPrefix.empty())
            it = columnOf.find(label);
        else if (takes)
            it = columnOf.find(std::string(fields.labelPrefix) + label);
        columnMap.push_back(it == columnOf.end() ? -1 : it->second);
    }
    return columnMap;
}

}  // namespace korvane
