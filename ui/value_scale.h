#pragma once

#include <QString>
#include <QVector>

#include <qcustomplot.h>

namespace korvane {

// The power of ten the plot shows its values in. The plot's axes hold
// ranges within about ±1e250 and wider than about 1e-280 only, so lines of
// readings beyond 1e200 in magnitude (up to 1.8e308), or all below 1e-200,
// are drawn divided by the power of ten that brings the largest magnitude to
// 1 .. 10, and the value axis names it ("× 1e308"). Other values are drawn as
// they are (exponent 0).
int valueScaleExponent(double largestMagnitude) noexcept;

// The largest magnitude of the series' values, gaps (NaN) left out; 0 for none.
double largestMagnitude(const QVector<QCPGraphData>& series) noexcept;

// Divides every value by 10^exponent.
void scaleValues(QVector<QCPGraphData>& series, int exponent) noexcept;

// The label of the value axis for values shown in 10^exponent: empty for 0.
QString valueScaleLabel(int exponent);

// The value axis's range over `lowest` .. `highest` with a little room on
// either side; one value gets room of its own. Never overflows, whatever
// finite values it is given.
QCPRange valueAxisRange(double lowest, double highest) noexcept;

}  // namespace korvane
