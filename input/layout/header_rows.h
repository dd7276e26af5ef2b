#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/fields/fixed_columns.h"
#include "input/layout/layout_sample.h"
#include "input/layout/row_traits.h"

namespace korvane {

// What the rows above the data say about its columns.
struct HeaderQuery {
    const std::vector<std::string_view>* lines = nullptr;  // the head's lines
    const FieldTable* head = nullptr;                      // the same, split into fields
    char delimiter = ',';
    std::size_t firstLine = 0;   // lines before it are read past (skip hint)
    std::size_t dataLine = 0;    // the first data line (head index)
    std::size_t fieldCount = 0;  // fields of a data line (a trailing delimiter's empty field counted)
    const std::vector<int>* timeColumns = nullptr;
    const LabelLikeRows* labelLike = nullptr;  // per head line
    // Whitespace-aligned columns found by position, or none.
    const std::vector<ColumnSpan>* fixedColumns = nullptr;
};

struct HeaderRows {
    std::optional<std::size_t> labelLine;       // head index of the labels
    std::optional<std::size_t> upperLabelLine;  // labels stacked over two rows: the upper one
    std::optional<std::size_t> unitsLine;       // head index of a units row
    // Another row that could name the columns as well as the label row (head index).
    std::optional<std::size_t> otherLabelLine;
    // Per field of the label row, at least one per data field (empty where none).
    std::vector<std::string> labels;
    std::vector<std::string> units;  // per field of the units row, likewise
    // Rows of words between the labels and the data that are no units,
    // processing or separator row (a device or group row, a type row), each per field.
    std::vector<std::vector<std::string>> describing;
    std::size_t labelFieldCount = 0;  // fields of the label row
    // The labels were placed over the data columns by where they stand (between runs of white space).
    bool labelsPlaced = false;
};

// Finds the label row: going up from the data through the rows that name,
// measure or separate its columns, the lowest row that could name the
// columns and names a time where the timestamp stands; failing that, the
// lowest such row that is not a row of units. A units row between it and
// the data gives units. Labels stacked over two rows above a row of dashes
// are joined with a space. With runs of white space as the delimiter,
// labels go to the data column under which they stand.
HeaderRows findHeaderRows(const HeaderQuery& query);

// Whether a row of two fields or more between the labels and the data
// describes the data's columns: units, a separator, or a group or type row
// (words over the channels, no number, nothing where the timestamp stands).
bool describesColumns(const HeaderQuery& query, std::size_t line);

// The unit a label names: "Temp (°C)" and "Temp [°C]" name °C, "Temp, °F (S/N: 1234)" names °F.
std::string unitOfLabel(std::string_view label);

// The zone a timestamp's label names: "Date Time, GMT+01:00" is +3600 seconds, "Time (UTC-05)" -18000,
// "Time UTC" 0. Nothing when it names none.
std::optional<std::int32_t> zoneOfLabel(std::string_view label);

}  // namespace korvane
