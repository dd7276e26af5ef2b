#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "input/fields/fixed_columns.h"
#include "input/layout/layout_sample.h"

namespace korvane {

// The columns of a whitespace-aligned file by the characters they stand on,
// and the sample's lines split by them.
struct FixedColumnSplit {
    // Empty where the data lines do not stand in columns.
    std::vector<ColumnSpan> columns;
    // The sample's lines: each line whose fields do not line up one to one
    // with the columns split by where its fields stand (a blank cell is an
    // empty field, words over one column are one field), every other line as
    // it was split.
    FieldTable head;
    FieldTable tail;
    std::deque<std::string> words;  // the joined words the tables' fields view
};

// The data lines of a sample split at runs of white space, and the times
// read on them (a line with a time is a data line; head lines from
// `dataLine` on).
struct FixedColumnQuery {
    const SampleText* text = nullptr;
    const FieldTable* head = nullptr;
    const FieldTable* tail = nullptr;
    std::size_t dataLine = 0;
    const std::vector<std::optional<std::int64_t>>* headTimes = nullptr;
    const std::vector<std::optional<std::int64_t>>* tailTimes = nullptr;
    std::size_t firstLine = 0;  // head lines before it are read past (skip hint)
};

// Finds the columns as a user sees them in a whitespace-aligned file: the
// characters blank on every data line of the sample separate the columns,
// each run of the others is one. A run that one line alone fills, with no
// header row above it, is no column but a line wider than the others. The
// columns hold when every data line's fields stand under columns of their
// own; then a blank stretch under a column is an empty field. Where some do
// not, a line that alone reaches across a gap is the odd one out: the
// columns are then the characters at least two lines fill, and one line in
// ten may stand across them (the read names those). Nothing is found from
// fewer than two data lines or from lines wider than limits allow.
FixedColumnSplit splitAtFixedColumns(const FixedColumnQuery& query);

}  // namespace korvane
