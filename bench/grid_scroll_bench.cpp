// Times the "Data" tab (TableGridView over the engine's table) on Qt's
// offscreen platform with 333,000 rows x 24 columns:
//   grid_scroll_bench [runs]
// Reports the median wall and CPU times over the runs of
//   - taking in the table (model reset, columns fitted),
//   - drawing the first screen,
//   - scrolling one page down and drawing,
//   - jumping to the end and drawing,
//   - jumping to a random row and drawing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

#include <QApplication>
#include <QScrollBar>

#include "bench/logger_table_maker.h"
#include "bench/widget_timing.h"
#include "ui/table_grid_view.h"

using namespace korvane;

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const TimeSeriesTable table = bench::makeLoggerTable(333'000, 24);
    std::mt19937 random(14);

    bench::StepTimes reset, first, page, end, jump;
    for (int r = 0; r < runs; ++r) {
        TableGridView view;
        view.resize(1400, 700);
        view.show();
        QCoreApplication::processEvents();
        reset.measure([&] { view.setTable(&table); });
        first.measure([&] { (void)view.grab(); });
        QScrollBar& bar = *view.verticalScrollBar();
        page.measure([&] {
            bar.setValue(bar.value() + bar.pageStep());
            (void)view.grab();
        });
        end.measure([&] {
            view.scrollToBottom();
            (void)view.grab();
        });
        const int row = std::uniform_int_distribution<int>(0, bar.maximum())(random);
        jump.measure([&] {
            bar.setValue(row);
            (void)view.grab();
        });
    }
    std::printf("333000 rows x 24 columns, 1400x700, medians of %d runs:\n"
                "  take in the table %s\n"
                "  first screen %s\n"
                "  page down %s\n"
                "  to the end %s\n"
                "  random row %s\n",
                runs, reset.summary().c_str(), first.summary().c_str(), page.summary().c_str(), end.summary().c_str(),
                jump.summary().c_str());
    return 0;
}
