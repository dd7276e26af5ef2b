#include "ui/time_axis_ticker.h"

#include <cmath>

namespace korvane {

TimeAxisTicker::TimeAxisTicker()
{
    setDateTimeSpec(Qt::LocalTime);
    setTickCount(6);
}

double TimeAxisTicker::getTickStep(const QCPRange& range)
{
    // Ticks count from a local midnight, so they fall on whole local hours,
    // and day ticks on local midnights (summer time included).
    setTickOrigin(QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::LocalTime));
    double step = QCPAxisTickerDateTime::getTickStep(range);
    if (step < 60)
        labelFormat_ = QStringLiteral("HH:mm:ss\nyyyy-MM-dd");
    else if (step < 86400)
        labelFormat_ = QStringLiteral("HH:mm\nyyyy-MM-dd");
    else
        labelFormat_ = QStringLiteral("yyyy-MM-dd");
    return step;
}

QString TimeAxisTicker::getTickLabel(double tick, const QLocale&, QChar, int)
{
    auto msecs = static_cast<qint64>(std::llround(tick * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime).toString(labelFormat_);
}

}  // namespace korvane
