#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "core/owned_row.h"
#include "core/time_series_table.h"

namespace korvane::test {

// A made-up logger table for the grid and the plot: rows 10 s apart from
// 2024-03-01 00:00:00 UTC, six columns.
//   T1, RH, Pressure  always present, smooth waves (T1 is 20 at row 0)
//   T2                absent in rows 2000-2299 of every 5000 (a gap)
//   Flow              1.5 at row 0, absent in row 3 only
//   Spare             present in every sixth row only (lone points)
struct LoggerTable {
    static constexpr TimeValue firstTime = 1709251200;
    static constexpr TimeValue step = 10;
    static constexpr std::size_t t1 = 0, t2 = 1, flow = 2, rh = 3, pressure = 4, spare = 5;
    static bool t2Absent(std::size_t i) { return i % 5000 >= 2000 && i % 5000 < 2300; }

    static TimeSeriesTable make(std::size_t rows)
    {
        TimeSeriesTable table;
        table.labels = {"T1", "T2", "Flow", "RH", "Pressure", "Spare"};
        for (std::size_t i = 0; i < rows; ++i) {
            OwnedRow row(firstTime + static_cast<TimeValue>(i) * step, table.labels.size());
            auto x = static_cast<double>(i);
            row.set(t1, 20 + 5 * std::sin(x / 2000));
            if (!t2Absent(i))
                row.set(t2, 18 + 3 * std::cos(x / 3000));
            if (i != 3)
                row.set(flow, 1.5 + 0.5 * std::sin(x / 700));
            row.set(rh, 55 + 10 * std::sin(x / 5000));
            row.set(pressure, 1013 + 4 * std::cos(x / 9000));
            if (i % 6 == 0)
                row.set(spare, 2 + std::sin(x / 400));
            table.insertRow(std::move(row));
        }
        return table;
    }
    // Units of the first three columns; RH and the rest have none.
    static std::vector<std::string> units() { return {"°C", "°C", "L/s"}; }
};

}  // namespace korvane::test
