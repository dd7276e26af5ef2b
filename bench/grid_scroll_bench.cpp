// Times the "Data" tab (TableGridView over the engine's table) on Qt's
// offscreen platform with 333,000 rows x 24 columns:
//   grid_scroll_bench [runs]
// Reports the median over the runs of
//   - taking in the table (model reset, columns fitted),
//   - drawing the first screen,
//   - scrolling one page down and drawing,
//   - jumping to the end and drawing,
//   - jumping to a random row and drawing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include <QApplication>
#include <QScrollBar>

#include "bench/logger_table_maker.h"
#include "ui/table_grid_view.h"

namespace {

using namespace korvane;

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

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const TimeSeriesTable table = bench::makeLoggerTable(333'000, 24);
    std::mt19937 random(14);

    std::vector<double> reset, first, page, end, jump;
    for (int r = 0; r < runs; ++r) {
        TableGridView view;
        view.resize(1400, 700);
        view.show();
        QCoreApplication::processEvents();
        reset.push_back(millisecondsOf([&] { view.setTable(&table); }));
        first.push_back(millisecondsOf([&] { (void)view.grab(); }));
        QScrollBar& bar = *view.verticalScrollBar();
        page.push_back(millisecondsOf([&] {
            bar.setValue(bar.value() + bar.pageStep());
            (void)view.grab();
        }));
        end.push_back(millisecondsOf([&] {
            view.scrollToBottom();
            (void)view.grab();
        }));
        const int row = std::uniform_int_distribution<int>(0, bar.maximum())(random);
        jump.push_back(millisecondsOf([&] {
            bar.setValue(row);
            (void)view.grab();
        }));
    }
    std::printf("333000 rows x 24 columns, 1400x700, median of %d runs: take in %.1f ms, first screen %.1f ms, "
                "page down %.1f ms, to the end %.1f ms, random row %.1f ms\n",
                runs, median(reset), median(first), median(page), median(end), median(jump));
    return 0;
}
