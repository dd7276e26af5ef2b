// Times the plot of the window's "Plot" tab on Qt's offscreen platform with
// 8 channels x 333,000 rows (short runs of absent values as gaps):
//   plot_draw_bench [runs]
// For each plotting library it reports the median over the runs of
//   - first drawing: a new widget given the data, drawn to pixels (grab),
//   - zoom: the time axis narrowed around its centre, redrawn,
//   - pan: the time axis moved by a tenth of its width, redrawn.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <QApplication>
#include <QPixmap>

#include <qcustomplot.h>

#ifdef KORVANE_BENCH_QT_CHARTS
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>
#endif

namespace {

constexpr int channelCount = 8;
constexpr int rowCount = 333'000;
constexpr int plotWidth = 1200;
constexpr int plotHeight = 600;

// One logger day after another at 10 s: a slow wave per channel with a
// little ripple, and every 4000th row starts a run of 40 absent values.
struct Channels {
    std::vector<double> time;
    std::vector<std::vector<double>> values;  // NaN where absent
};

Channels makeChannels()
{
    Channels c;
    c.time.resize(rowCount);
    for (int i = 0; i < rowCount; ++i)
        c.time[i] = 1'700'000'000.0 + 10.0 * i;
    c.values.assign(channelCount, std::vector<double>(rowCount));
    for (int ch = 0; ch < channelCount; ++ch) {
        for (int i = 0; i < rowCount; ++i) {
            bool absent = (i + 500 * ch) % 4000 < 40;
            c.values[ch][i] = absent ? std::numeric_limits<double>::quiet_NaN()
                                     : 10.0 * ch + 5.0 * std::sin(i / 3000.0 + ch) + 0.3 * std::sin(i * 0.7);
        }
    }
    return c;
}

using Clock = std::chrono::steady_clock;

double millisecondsOf(const std::function<void()>& work)
{
    auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Figures {
    std::vector<double> setData, firstDraw, zoom, pan;
};

void report(const char* name, const Figures& f)
{
    std::printf("%-12s data %7.1f ms   first drawing %7.1f ms   zoom %6.1f ms   pan %6.1f ms\n", name,
                median(f.setData), median(f.firstDraw), median(f.zoom), median(f.pan));
}

// QCustomPlot: one graph per channel, NaN as gaps, adaptive sampling on (its default).
void benchQCustomPlot(const Channels& c, Figures& f)
{
    QCustomPlot plot;
    plot.resize(plotWidth, plotHeight);
    plot.xAxis->setTicker(QSharedPointer<QCPAxisTickerDateTime>::create());
    plot.legend->setVisible(true);
    f.setData.push_back(millisecondsOf([&] {
        for (int ch = 0; ch < channelCount; ++ch) {
            QVector<QCPGraphData> points(rowCount);
            for (int i = 0; i < rowCount; ++i)
                points[i] = {c.time[i], c.values[ch][i]};
            auto* graph = plot.addGraph();
            graph->setPen(QPen(QColor::fromHsv(ch * 45, 220, 200)));
            graph->setName(QStringLiteral("T%1 [°C]").arg(ch + 1));
            graph->data()->set(points, true);
        }
        plot.rescaleAxes();
    }));
    plot.show();
    f.firstDraw.push_back(millisecondsOf([&] {
        plot.replot(QCustomPlot::rpImmediateRefresh);
        (void)plot.grab();
    }));
    f.zoom.push_back(millisecondsOf([&] {
        plot.xAxis->scaleRange(0.5, plot.xAxis->range().center());
        plot.replot(QCustomPlot::rpImmediateRefresh);
        (void)plot.grab();
    }));
    f.pan.push_back(millisecondsOf([&] {
        plot.xAxis->moveRange(plot.xAxis->range().size() / 10);
        plot.replot(QCustomPlot::rpImmediateRefresh);
        (void)plot.grab();
    }));
}

#ifdef KORVANE_BENCH_QT_CHARTS
// Qt Charts: one line series per channel. Its series draw no gaps, so absent
// points are left out (the cheapest case for it; gaps would need more series).
void benchQtCharts(const Channels& c, Figures& f)
{
    auto* chart = new QChart;  // owned by the view
    QChartView view(chart);
    view.resize(plotWidth, plotHeight);
    auto* x = new QDateTimeAxis;
    auto* y = new QValueAxis;
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    f.setData.push_back(millisecondsOf([&] {
        for (int ch = 0; ch < channelCount; ++ch) {
            QList<QPointF> points;
            points.reserve(rowCount);
            for (int i = 0; i < rowCount; ++i)
                if (!std::isnan(c.values[ch][i]))
                    points.append({c.time[i] * 1000.0, c.values[ch][i]});
            auto* series = new QLineSeries;
            series->setName(QStringLiteral("T%1 [°C]").arg(ch + 1));
            series->replace(points);
            chart->addSeries(series);
            series->attachAxis(x);
            series->attachAxis(y);
        }
        x->setRange(QDateTime::fromMSecsSinceEpoch(qint64(c.time.front() * 1000)),
                    QDateTime::fromMSecsSinceEpoch(qint64(c.time.back() * 1000)));
        y->setRange(-6, 10 * channelCount);
    }));
    view.show();
    f.firstDraw.push_back(millisecondsOf([&] { (void)view.grab(); }));
    f.zoom.push_back(millisecondsOf([&] {
        chart->zoom(2.0);
        (void)view.grab();
    }));
    f.pan.push_back(millisecondsOf([&] {
        chart->scroll(chart->plotArea().width() / 10, 0);
        (void)view.grab();
    }));
}
#endif

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    Channels channels = makeChannels();
    std::printf("%d channels x %d rows, %dx%d pixels, median of %d runs\n", channelCount, rowCount, plotWidth,
                plotHeight, runs);

    Figures qcp;
    for (int r = 0; r < runs; ++r)
        benchQCustomPlot(channels, qcp);
    report("QCustomPlot", qcp);
#ifdef KORVANE_BENCH_QT_CHARTS
    Figures charts;
    for (int r = 0; r < runs; ++r)
        benchQtCharts(channels, charts);
    report("Qt Charts", charts);
#endif
    return 0;
}
