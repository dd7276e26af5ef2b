// Times the "Plot" tab (PlotView) on Qt's offscreen platform with 8 channels
// of a 333,000-row, 24-column table chosen (runs of absent values as gaps):
//   plot_draw_bench [runs]
// Reports the median wall and CPU times over the runs of
//   - first drawing: a new view with 8 channels chosen takes in the table
//     (refresh: the 8 series built from the table) and is drawn to pixels,
//   - zoom: one wheel step on the time axis, redrawn,
//   - pan: a drag by 150 pixels, redrawn,
// and, as part of the first drawing, the time to build the 8 series alone.
// Targets: first drawing at most 200 ms, zoom and pan at most 50 ms. (Qt
// Charts, measured the same way when the plotting library was chosen, took
// about 600 ms to draw and over 3 s to zoom or pan.)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QWheelEvent>

#include <qcustomplot.h>

#include "bench/logger_table_maker.h"
#include "bench/widget_timing.h"
#include "ui/plot_series.h"
#include "ui/plot_view.h"

namespace {

using namespace korvane;

constexpr std::size_t rowCount = 333'000;
constexpr std::size_t columnCount = 24;
constexpr int chosen = 8;

// Runs the replot a wheel or drag queued, then draws the widget.
void drawNow(QWidget& w)
{
    QCoreApplication::processEvents();
    (void)w.grab();
}

void mouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, w.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const TimeSeriesTable table = bench::makeLoggerTable(rowCount, columnCount);

    bench::StepTimes series, first, zoom, pan;
    const std::vector<std::size_t> columns{0, 1, 2, 3, 4, 5, 6, 7};
    for (int r = 0; r < runs; ++r) {
        series.measure([&] { (void)channelSeries(table, columns); });
        PlotView view;
        view.resize(1400, 700);
        view.show();
        QCoreApplication::processEvents();
        view.setTable(&table);  // chooses the first four; the rest are ticked quietly
        {
            QSignalBlocker quiet(view.channelList());
            for (int c = PlotView::firstChosen; c < chosen; ++c)
                view.channelList()->item(c)->setCheckState(Qt::Checked);
        }
        first.measure([&] {
            view.refresh();
            (void)view.grab();
        });
        if (view.plot()->graphCount() != chosen)
            std::fprintf(stderr, "%d lines drawn, not %d\n", view.plot()->graphCount(), chosen);
        QCustomPlot& plot = *view.plot();
        const QPoint centre = plot.axisRect()->rect().center();
        zoom.measure([&] {
            QWheelEvent wheel(centre, plot.mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(&plot, &wheel);
            drawNow(plot);
        });
        pan.measure([&] {
            mouse(plot, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
            mouse(plot, QEvent::MouseMove, centre + QPoint(150, 0), Qt::NoButton, Qt::LeftButton);
            mouse(plot, QEvent::MouseButtonRelease, centre + QPoint(150, 0), Qt::LeftButton, Qt::NoButton);
            drawNow(plot);
        });
    }
    std::printf("%d of %zu channels x %zu rows, 1400x700, medians of %d runs:\n"
                "  first drawing %s, of which building the series %s\n"
                "  zoom %s\n"
                "  pan %s\n",
                chosen, columnCount, rowCount, runs, first.summary().c_str(), series.summary().c_str(),
                zoom.summary().c_str(), pan.summary().c_str());
    return 0;
}
