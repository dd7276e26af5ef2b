/*
 * Turns table columns into graph points and detects points that a line alone would leave
 * invisible. Every series gets one point per row, with NaN marking a gap, which is also how
 * hasLonePoints recognises absent neighbours.
 */
#include "ui/plot_series.h"

#include <cmath>
#include <limits>

namespace korvane {

std::vector<QVector<QCPGraphData>> channelSeries(const TimeSeriesTable& table, const std::vector<std::size_t>& columns)
{
    constexpr double absent = std::numeric_limits<double>::quiet_NaN();
    const auto rows = static_cast<qsizetype>(table.rowCount());
    std::vector<QVector<QCPGraphData>> series(columns.size(), QVector<QCPGraphData>(rows));
    std::vector<QCPGraphData*> out;
    // The copied vectors share one buffer until data() detaches them, giving each column its own
    // write position.
    for (auto& s : series)
        out.push_back(s.data());
    for (const DataRow& row : table) {
        const auto key = static_cast<double>(row.time);
        for (std::size_t k = 0; k < columns.size(); ++k) {
            std::size_t c = columns[k];
            const double v = c < row.size() && row.present(c) ? row.value(c) : absent;
            *out[k]++ = QCPGraphData(key, std::isfinite(v) ? v : absent);
        }
    }
    return series;
}

bool hasLonePoints(const QVector<QCPGraphData>& series)
{
    // Positions outside the series count as absent, so in 5, NaN, 7 both end values are lone.
    auto present = [&](qsizetype i) { return i >= 0 && i < series.size() && !std::isnan(series[i].value); };
    for (qsizetype i = 0; i < series.size(); ++i)
        if (present(i) && !present(i - 1) && !present(i + 1))
            return true;
    return false;
}

}  // namespace korvane
