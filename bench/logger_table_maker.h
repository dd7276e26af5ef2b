#pragma once

#include <cmath>
#include <cstddef>
#include <string>

#include "core/owned_row.h"
#include "core/time_series_table.h"

namespace korvane::bench {

// A made-up table of `rows` rows 10 s apart and `columns` columns "C1", "C2",
// ...: slow waves with a little ripple, each column absent in a run of 40
// rows every 4000 (at a different place per column).
inline TimeSeriesTable makeLoggerTable(std::size_t rows, std::size_t columns)
{
    TimeSeriesTable table;
    for (std::size_t c = 0; c < columns; ++c)
        table.labels.push_back(std::string("C").append(std::to_string(c + 1)));
    for (std::size_t i = 0; i < rows; ++i) {
        OwnedRow row(1'700'000'000 + static_cast<TimeValue>(i) * 10, columns);
        for (std::size_t c = 0; c < columns; ++c) {
            if ((i + 500 * c) % 4000 < 40)
                continue;
            auto x = static_cast<double>(i);
            row.set(c, 10.0 * static_cast<double>(c) + 5 * std::sin(x / 3000 + static_cast<double>(c)) +
                           0.3 * std::sin(x * 0.7));
        }
        table.insertRow(std::move(row));
    }
    return table;
}

}  // namespace korvane::bench
