#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/message_log.h"
#include "core/time_series_table.h"

namespace korvane {

// Makes `labels` the table's labels, keeping the first limits::maxColumns of
// them; when more are given, an error names how many were left out.
void adoptLabels(TimeSeriesTable& table, std::vector<std::string> labels, MessageLog& log);

// What becomes of a file's channel whose label the table lacks.
enum class NewLabels {
    readPast,  // named in a warning, its readings not taken
    taken,     // a new column after the others, while the table has room
};

// The table's columns by label, for binding one file's channels. With
// NewLabels::taken a label the table lacks gets a column after the others
// while the table has room for it.
class ColumnsByLabel {
public:
    // At most `newLabelsAtMost` labels will be asked for that the table lacks.
    ColumnsByLabel(TimeSeriesTable& table, std::size_t newLabelsAtMost, NewLabels newLabels);

    // The column of a label, or -1; an empty label has none.
    int columnOf(const std::string& label, std::string_view unit = {});
    // An error naming how many new labels found no room, if any did.
    void reportNoRoom(MessageLog& log) const;

private:
    TimeSeriesTable& table_;
    NewLabels newLabels_;
    // Views of the table's labels, which have room reserved so that they stay in place.
    std::unordered_map<std::string_view, int> columns_;
    std::size_t noRoom_ = 0;
};

// How the fields of a plain file's data lines stand: how many fields the
// timestamp spans and how many a line has (0 when not known), and the
// prefix the read puts before every channel's label.
struct PlainFields {
    std::size_t timestamp = 0;
    std::size_t total = 0;
    std::string_view labelPrefix;
};

// How many of a plain header's leading labels name the timestamp: the date
// and time names at its front, and the labels over the timestamp's fields
// (one label over a timestamp of two fields when the header is one field
// short).
std::size_t timestampLabelCount(const std::vector<std::string>& headerFields, PlainFields fields);

// Pairs the value fields of a plain data file with table columns.
// `headerFields` are the labels of the file's label row, one per field of a
// data line (see plainHeader), the first `firstValue` of them over the
// timestamp; `headerLabels` the labels merged from it. Every label from
// `firstValue` on names one value field. A field whose label repeats an
// earlier one, is empty or is a date or time name keeps its place and is
// read past, so every other field stays with its own label. An unlabelled
// table first adopts `headerLabels`; a labelled one gives labels it lacks a
// column as `newLabels` says. Returns, per value field, the table column
// that takes it, or -1.
std::vector<int> bindColumns(std::span<const std::string> headerFields, std::size_t firstValue,
                             const std::vector<std::string>& headerLabels, TimeSeriesTable& table, MessageLog& log,
                             std::string_view labelPrefix = {}, NewLabels newLabels = NewLabels::readPast);

}  // namespace korvane
