/*
 * Turns a header line into the map from file columns to table columns, counted from the first
 * column after the leading date and time names; -1 marks a column to pass over.
 */
#include "input/column_binding.h"

#include <unordered_set>

#include "core/date_time_names.h"
#include "input/label_line.h"

namespace korvane {

std::vector<int> bindColumns(std::string_view headerLine, const std::vector<std::string>& headerLabels,
                             TimeSeriesTable& table)
{
    // Must come before the lookups below, which search these labels.
    if (table.labels.empty())
        table.labels = headerLabels;

    std::vector<std::string> labels;
    LabelLineSplitter splitter;
    splitter.split(headerLine, labels);

    std::size_t first = 0;
    while (first < labels.size() && isDateTimeName(labels[first]))
        ++first;

    std::vector<int> columnMap;
    columnMap.reserve(labels.size() - first);
    std::unordered_set<std::string_view> seen;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::string& label = labels[i];
        bool fresh = seen.insert(label).second;
        if (i < first)
            continue;
        // A repeated label binds only at its first column, so "Date,A,B,A" gives the third entry
        // -1.
        bool takes = fresh && !label.empty() && !isDateTimeName(label);
        columnMap.push_back(takes ? table.findLabel(label) : -1);
    }
    return columnMap;
}

}  // namespace korvane
