#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/owned_row.h"
#include "core/time_series_table.h"

namespace korvane::test {

using Cell = std::optional<double>;
inline constexpr std::nullopt_t empty = std::nullopt;

// A table with `labels` and one row per entry of `rows`, one minute apart;
// a row as long as its list (so a short list makes a short row).
inline TimeSeriesTable makeTable(std::vector<std::string> labels, const std::vector<std::vector<Cell>>& rows)
{
    TimeSeriesTable table;
    table.labels = std::move(labels);
    TimeValue t = 1'600'000'000;
    for (const auto& cells : rows) {
        OwnedRow row(t, cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (cells[i])
                row.set(i, *cells[i]);
        }
        table.insertRow(std::move(row));
        t += 60;
    }
    return table;
}

// One row of a table at a chosen time.
struct TimedRow {
    TimeValue time;
    std::vector<Cell> cells;
};

// A table with `labels` and one row per entry of `rows`, at the rows' times.
inline TimeSeriesTable makeTimedTable(std::vector<std::string> labels, const std::vector<TimedRow>& rows)
{
    TimeSeriesTable table;
    table.labels = std::move(labels);
    for (const TimedRow& timed : rows) {
        OwnedRow row(timed.time, timed.cells.size());
        for (std::size_t i = 0; i < timed.cells.size(); ++i) {
            if (timed.cells[i])
                row.set(i, *timed.cells[i]);
        }
        table.insertRow(std::move(row));
    }
    return table;
}

// Column `col` of every row: its value when present, nothing when absent or
// beyond the row.
inline std::vector<Cell> column(const TimeSeriesTable& table, std::size_t col)
{
    std::vector<Cell> cells;
    for (const DataRow& row : table)
        cells.push_back(col < row.size() && row.present(col) ? Cell(row.value(col)) : empty);
    return cells;
}

}  // namespace korvane::test
