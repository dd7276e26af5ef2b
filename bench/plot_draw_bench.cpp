// Times the "Plot" tab (PlotView) on Qt's offscreen platform with 8 channels
// of a 333,000-row, 24-column table chosen (runs of absent values as gaps):
//   plot_draw_bench [runs]
// Reports the median over the runs of
//   - first drawing: a new view with 8 channels chosen takes in the table
//     (refresh: the 8 series built from the table) and is drawn to pixels,
//   - zoom: one wheel step on the time axis, redrawn,
//   - pan: a drag by 150 pixels, redrawn.
// Targets: first drawing at most 200 ms, zoom and pan at most 50 ms. (Qt
// Charts, measured the same way when the plotting library was chosen, took
// about 600 ms to draw and over 3 s to zoom or pan.)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QWheelEvent>

#include <qcustomplot.h>

#include "bench/logger_table_maker.h"
#include "ui/plot_view.h"

namespace {

using namespace korvane;

constexpr std::size_t rowCount = 333'000;
constexpr std::size_t columnCount = 24;
constexpr int chosen = 8;

double millisecondsOf(const std::function<void()>& work)
{
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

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

    std::vector<double> first, zoom, pan;
    for (int r = 0; r < runs; ++r) {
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
        first.push_back(millisecondsOf([&] {
            view.refresh();
            (void)view.grab();
        }));
        if (view.plot()->graphCount() != chosen)
            std::fprintf(stderr, "%d lines drawn, not %d\n", view.plot()->graphCount(), chosen);
        QCustomPlot& plot = *view.plot();
        const QPoint centre = plot.axisRect()->rect().center();
        zoom.push_back(millisecondsOf([&] {
            QWheelEvent wheel(centre, plot.mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(&plot, &wheel);
            drawNow(plot);
        }));
        pan.push_back(millisecondsOf([&] {
            mouse(plot, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
            mouse(plot, QEvent::MouseMove, centre + QPoint(150, 0), Qt::NoButton, Qt::LeftButton);
            mouse(plot, QEvent::MouseButtonRelease, centre + QPoint(150, 0), Qt::LeftButton, Qt::NoButton);
            drawNow(plot);
        }));
    }
    std::printf("%d of %zu channels x %zu rows, 1400x700, median of %d runs: first drawing %.1f ms, zoom %.1f ms, "
                "pan %.1f ms\n",
                chosen, columnCount, rowCount, runs, median(first), median(zoom), median(pan));
    return 0;
}
