#pragma once

#include <QString>

#include <qcustomplot.h>

namespace korvane {

// Ticks of the plot's time axis in local time. The labels show as much as
// the tick spacing needs: seconds for steps under a minute, minutes under a
// day, the date alone beyond; the date always, so a zoomed view still says
// which day it shows. Numbers only, so the labels read the same in every
// locale.
class TimeAxisTicker : public QCPAxisTickerDateTime {
public:
    TimeAxisTicker();

protected:
    double getTickStep(const QCPRange& range) override;
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override;

private:
    QString labelFormat_;
};

}  // namespace korvane
