#pragma once

#include <cstddef>
#include <vector>

#include <QVector>

#include <qcustomplot.h>

#include "core/time_series_table.h"

namespace korvane {

// The points of table columns `columns` in one pass over the rows, one
// series per column: the row's time as key, the value where present, NaN
// where absent or not a finite number (a gap in the line).
std::vector<QVector<QCPGraphData>> channelSeries(const TimeSeriesTable& table, const std::vector<std::size_t>& columns);

// Whether a present point has no present neighbour: a line alone would not
// show it.
bool hasLonePoints(const QVector<QCPGraphData>& series);

}  // namespace korvane
