#include "ui/value_scale.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvane {

namespace {

// Magnitudes drawn as they are; the axis's own limits lie far beyond.
constexpr double largestUnscaled = 1e200;
constexpr double smallestUnscaled = 1e-200;
// 10^exponent stays a normal number over this span.
constexpr int lowestExponent = -307;
constexpr int highestExponent = 308;

}  // namespace

int valueScaleExponent(double largestMagnitude) noexcept
{
    if (!std::isfinite(largestMagnitude) || largestMagnitude == 0 ||
        (largestMagnitude >= smallestUnscaled && largestMagnitude <= largestUnscaled))
        return 0;
    const auto exponent = static_cast<int>(std::floor(std::log10(largestMagnitude)));
    return std::clamp(exponent, lowestExponent, highestExponent);
}

double largestMagnitude(const QVector<QCPGraphData>& series) noexcept
{
    double largest = 0;
    for (const QCPGraphData& point : series)
        if (!std::isnan(point.value))
            largest = std::max(largest, std::fabs(point.value));
    return largest;
}

void scaleValues(QVector<QCPGraphData>& series, int exponent) noexcept
{
    if (exponent == 0)
        return;
    const double divisor = std::pow(10.0, exponent);
    for (QCPGraphData& point : series)
        point.value /= divisor;
}

QString valueScaleLabel(int exponent)
{
    return exponent == 0 ? QString() : QStringLiteral("× 1e%1").arg(exponent);
}

QCPRange valueAxisRange(double lowest, double highest) noexcept
{
    // Halves first: highest - lowest may not fit in a double.
    const double halfSpan = highest / 2 - lowest / 2;
    const double room = halfSpan > 0 ? halfSpan / 10 : std::max(1.0, std::fabs(lowest) / 20);
    constexpr double most = std::numeric_limits<double>::max();
    return QCPRange(std::max(lowest - room, -most), std::min(highest + room, most));
}

}  // namespace korvane
