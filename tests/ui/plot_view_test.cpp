#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <qcustomplot.h>

#include "core/owned_row.h"
#include "logger_table.h"
#include "tests/support/temp_folder.h"
#include "tests/support/time_zone.h"
#include "ui/plot_series.h"
#include "ui/plot_view.h"
#include "ui/time_axis_ticker.h"

namespace korvane {
namespace {

using test::LoggerTable;

std::vector<bool> checks(const PlotView& view)
{
    std::vector<bool> on;
    for (int i = 0; i < view.channelList()->count(); ++i)
        on.push_back(view.channelList()->item(i)->checkState() == Qt::Checked);
    return on;
}

// List item and table column share one index, which must be below the number of listed channels,
// as item() gives null past the end. The list signals the change as it does for a click on the
// box.
void setChecked(PlotView& view, std::size_t column, bool on)
{
    view.channelList()->item(static_cast<int>(column))->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

class Plot : public ::testing::Test {
protected:
    Plot()
    {
        // A fixed size keeps the checks that depend on pixels, such as dragging and crisp lines,
        // the same on every run.
        view.resize(1000, 600);
        view.setTable(&table, LoggerTable::units());
        view.show();
        // Lets the shown view handle its pending events, so that the plot has its layout before a
        // test asks for its centre.
        QCoreApplication::processEvents();
    }

    QCustomPlot& plot() const { return *view.plot(); }
    QCPRange timeRange() const { return plot().xAxis->range(); }
    QCPRange valueRange() const { return plot().yAxis->range(); }
    QPoint centre() const { return plot().axisRect()->rect().center(); }

    static constexpr std::size_t rows = 200'000;
    const double firstTime = LoggerTable::firstTime;
    // The last row comes 199,999 * 10 = 1,999,990 seconds after the first, about 23 days.
    const double lastTime = LoggerTable::firstTime + (rows - 1) * LoggerTable::step;

    test::TempFolder temp;
    TimeSeriesTable table = LoggerTable::make(rows);
    // Members are destroyed in reverse order, so the view goes before the table it points to. Keep
    // it after table.
    PlotView view;
};

TEST_F(Plot, AReadChoosesTheFirstFourLabelsAndShowsEverything)
{
    EXPECT_EQ(checks(view), (std::vector<bool>{true, true, true, true, false, false}));
    for (std::size_t c = 0; c < 6; ++c)
        EXPECT_EQ(view.graphOf(c) != nullptr, c < 4) << c;
    // The graph holds a point for each of the 200,000 rows; none are thinned out.
    EXPECT_EQ(view.graphOf(0)->data()->size(), static_cast<int>(rows));
    EXPECT_EQ(timeRange(), QCPRange(firstTime, lastTime));
    // Flow swings 0.5 around 1.5 and RH 10 around 55, while T1 and T2 stay between 15 and 25, so 1
    // and 65 are the outer bounds of the four lines.
    EXPECT_LE(valueRange().lower, 1.0);   // Flow's lowest
    EXPECT_GE(valueRange().upper, 65.0);  // RH's highest
    // The legend names the chosen lines with their units, in column order.
    ASSERT_EQ(plot().legend->itemCount(), 4);
    // units() covers the first three columns only, so RH is named without brackets.
    const char* names[] = {"T1 [°C]", "T2 [°C]", "Flow [L/s]", "RH"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<QCPPlottableLegendItem*>(plot().legend->item(i))->plottable()->name().toStdString(),
                  names[i]);
}

TEST_F(Plot, AbsentValuesAreGapsNotZeros)
{
    auto data = view.graphOf(LoggerTable::t2)->data();
    // T2 is absent in rows 2000 to 2299: row 2100 lies inside the gap and 1999 is the last value
    // before it. Absent rows keep their place as NaN points, so a point's index is still its row.
    const QCPGraphData& gap = *(data->constBegin() + 2100);
    EXPECT_EQ(gap.key, firstTime + 2100 * LoggerTable::step);
    EXPECT_TRUE(std::isnan(gap.value));
    EXPECT_FALSE(std::isnan((data->constBegin() + 1999)->value));
    EXPECT_TRUE(std::isnan((view.graphOf(LoggerTable::flow)->data()->constBegin() + 3)->value));
    // A line alone would not show Spare's lone points: they get dots.
    setChecked(view, LoggerTable::spare, true);
    EXPECT_NE(view.graphOf(LoggerTable::spare)->scatterStyle().shape(), QCPScatterStyle::ssNone);
    // T1 has a value in every row, so its line shows them all without dots.
    EXPECT_EQ(view.graphOf(LoggerTable::t1)->scatterStyle().shape(), QCPScatterStyle::ssNone);
}

TEST(PlotSeries, OnePassGivesEachColumnItsPointsWithGapsWhereNothingCanBeDrawn)
{
    TimeSeriesTable table;
    table.labels = {"A", "B", "C"};
    // shortRow has room for one value in a table of three columns, so B and C lie past its end
    // there.
    OwnedRow full(100, 3), partial(110, 3), shortRow(120, 1);
    full.set(0, 1.5);
    // Infinity is a present value that cannot be drawn, so it has to come out as a gap too.
    full.set(1, std::numeric_limits<double>::infinity());
    full.set(2, -2);
    partial.set(2, 7);
    shortRow.set(0, 3);
    for (OwnedRow* r : {&full, &partial, &shortRow})
        table.insertRow(std::move(*r));

    // The series come back in the order asked for, not in table order: series[0] is C, then A,
    // then B.
    auto series = channelSeries(table, {2, 0, 1});
    ASSERT_EQ(series.size(), 3u);
    // Writes a series as one text to compare. NaN is not equal to itself, so it is spelt out as
    // "gap"; to_string gives the other values six decimals.
    auto values = [](const QVector<QCPGraphData>& s) {
        std::string text;
        for (const QCPGraphData& p : s)
            text += std::to_string(static_cast<int>(p.key)) + ":" +
                    (std::isnan(p.value) ? "gap" : std::to_string(p.value)) + " ";
        return text;
    };
    EXPECT_EQ(values(series[0]), "100:-2.000000 110:7.000000 120:gap ");
    EXPECT_EQ(values(series[1]), "100:1.500000 110:gap 120:3.000000 ");
    // B is infinite, then unset, then past the end of the row: three causes with the same gap.
    EXPECT_EQ(values(series[2]), "100:gap 110:gap 120:gap ");
}

TEST(PlotSeries, LonePointsAreThoseWithoutPresentNeighbours)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto series = [](std::initializer_list<double> values) {
        QVector<QCPGraphData> s;
        for (double v : values)
            s.append(QCPGraphData(s.size(), v));
        return s;
    };
    EXPECT_FALSE(hasLonePoints(series({})));
    EXPECT_FALSE(hasLonePoints(series({1, 2, nan, 3, 4})));
    EXPECT_TRUE(hasLonePoints(series({1})));
    // The 1 is lone at the start, with the gap as its only neighbour; in the next line the 3 is
    // lone at the end.
    EXPECT_TRUE(hasLonePoints(series({1, nan, 2, 3})));
    EXPECT_TRUE(hasLonePoints(series({1, 2, nan, 3})));
}

// Values near the largest a double holds: the value axis, which holds
// ranges within about ±1e250 only, shows the lines in a power of ten it
// names, and its range holds every point, for any choice of lines.
TEST(PlotValueAxis, HoldsEveryPointOfValuesNearTheLargestADoubleHolds)
{
    constexpr double most = std::numeric_limits<double>::max();
    TimeSeriesTable table;
    table.labels = {"Huge", "Plain", "Top", "Tiny", "Mixed"};
    enum : std::size_t { huge, plain, top, tiny, mixed };
    const std::vector<std::vector<double>> values{
        {most, -most, 1e308, -1e308, 0},      // max - min is no double
        {1, 2.5, -3, 4, 5},                   // needs no scale
        {most, most, most, most, most},       // one value, at the very top
        {1e-300, 3e-300, 2e-300, 0, 5e-324},  // below what the axis tells apart
        {1e250, -5, 1e-300, 7e307, -1e200},
    };
    for (std::size_t r = 0; r < 5; ++r) {
        OwnedRow row(1'709'251'200 + static_cast<TimeValue>(r) * 60, table.labels.size());
        for (std::size_t c = 0; c < values.size(); ++c)
            row.set(c, values[c][r]);
        table.insertRow(std::move(row));
    }
    PlotView view;
    view.resize(900, 500);
    view.setTable(&table);
    view.show();
    QCoreApplication::processEvents();

    struct Case {
        std::vector<std::size_t> chosen;
        QString label;  // of the value axis
    };
    const Case cases[] = {
        {{plain}, ""},        {{huge}, "× 1e308"}, {{top}, "× 1e308"},   {{huge, plain}, "× 1e308"},
        {{tiny}, "× 1e-300"}, {{tiny, plain}, ""}, {{mixed}, "× 1e307"}, {{huge, plain, top, tiny, mixed}, "× 1e308"},
        {{plain}, ""},
    };
    for (const Case& c : cases) {
        // Lines are ticked and unticked one by one, as a user does.
        for (std::size_t column = 0; column < table.labels.size(); ++column)
            setChecked(view, column, std::find(c.chosen.begin(), c.chosen.end(), column) != c.chosen.end());
        QCoreApplication::processEvents();
        const QCPRange range = view.plot()->yAxis->range();
        SCOPED_TRACE(view.plot()->yAxis->label().toStdString() + " over " + std::to_string(range.lower) + " .. " +
                     std::to_string(range.upper));
        EXPECT_EQ(view.plot()->yAxis->label(), c.label);
        EXPECT_TRUE(QCPRange::validRange(range));
        const double scale = c.label.isEmpty() ? 1.0 : std::pow(10.0, c.label.mid(4).toInt());
        for (std::size_t column : c.chosen) {
            const QCPGraph* graph = view.graphOf(column);
            ASSERT_NE(graph, nullptr) << column;
            ASSERT_EQ(graph->data()->size(), 5);
            std::size_t r = 0;
            for (auto point = graph->data()->constBegin(); point != graph->data()->constEnd(); ++point, ++r) {
                EXPECT_TRUE(range.contains(point->value))
                    << table.labels[column] << " row " << r << ": " << point->value;
                // Each point stands for its reading, in the axis's scale.
                EXPECT_NEAR(point->value, values[column][r] / scale, 1e-12 * std::fabs(values[column][r] / scale))
                    << table.labels[column] << " row " << r;
            }
        }
    }
    // The whole view again (a double-click) holds every point too.
    setChecked(view, huge, true);
    view.plot()->yAxis->setRange(0, 1);
    view.showEverything();
    for (std::size_t column : {plain, huge})
        for (auto point = view.graphOf(column)->data()->constBegin(); point != view.graphOf(column)->data()->constEnd();
             ++point)
            EXPECT_TRUE(view.plot()->yAxis->range().contains(point->value)) << point->value;
}

TEST_F(Plot, ChoosingAndDroppingChannels)
{
    setChecked(view, LoggerTable::pressure, true);
    ASSERT_NE(view.graphOf(LoggerTable::pressure), nullptr);
    // Pressure is 1013 + 4 at row 0, so the value axis must have grown to 1017.
    EXPECT_GE(valueRange().upper, 1017.0);
    EXPECT_EQ(plot().legend->itemCount(), 5);
    setChecked(view, LoggerTable::pressure, false);
    setChecked(view, LoggerTable::t1, false);
    EXPECT_EQ(view.graphOf(LoggerTable::pressure), nullptr);
    EXPECT_EQ(view.graphOf(LoggerTable::t1), nullptr);
    EXPECT_EQ(plot().graphCount(), 3);
    // T2, Flow and RH are left and stay at or below 65, so the axis must have shrunk again after
    // Pressure went.
    EXPECT_LT(valueRange().upper, 100.0);
}

TEST_F(Plot, RefreshKeepsChoicesAndAddsTheFirstFourWhenLabelsAreNew)
{
    setChecked(view, LoggerTable::t1, false);
    setChecked(view, LoggerTable::spare, true);
    view.refresh();  // same labels: the choice stays
    EXPECT_EQ(checks(view), (std::vector<bool>{false, true, true, true, false, true}));

    // Only the label is new: the rows still have six values.
    table.labels.push_back("Valve");
    view.refresh();
    // The new label switches the first four columns on again, T1 among them. Spare keeps its tick,
    // and Valve, the seventh, stays off.
    EXPECT_EQ(checks(view), (std::vector<bool>{true, true, true, true, false, true, false}));
    EXPECT_NE(view.graphOf(LoggerTable::t1), nullptr);
}

TEST_F(Plot, RefreshFollowsChangedValuesAndKeepsTheZoomOverTheSameTime)
{
    plot().xAxis->setRange(firstTime + 1000, firstTime + 5000);
    for (DataRow& row : table)
        row.setValue(LoggerTable::t1, row.value(LoggerTable::t1) + 100);
    view.refresh();
    // T1 is 20 at row 0, and 100 was added to each row.
    EXPECT_EQ(view.graphOf(LoggerTable::t1)->data()->constBegin()->value, 120.0);
    EXPECT_EQ(timeRange(), QCPRange(firstTime + 1000, firstTime + 5000));
    // T1 peaks near 125 over the whole table but reaches only about 121 in the zoomed rows 100 to
    // 500, so the value axis goes by all rows and not by those in sight.
    EXPECT_GE(valueRange().upper, 125.0);

    // A row past the old end changes the time the table covers, and the zoom then gives way to the
    // full range.
    OwnedRow later(static_cast<TimeValue>(lastTime) + 10, 6);
    later.set(0, 1);
    table.insertRow(std::move(later));
    view.refresh();
    EXPECT_EQ(timeRange(), QCPRange(firstTime, lastTime + 10));
}

TEST_F(Plot, WheelZoomsAndDragPansOnlyTheTime)
{
    const QCPRange values = valueRange();
    QPoint at = centre();
    // An angle of 120 is one notch of a common mouse wheel, here turned forwards.
    QWheelEvent wheel(at, plot().mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&plot(), &wheel);
    const QCPRange zoomed = timeRange();
    EXPECT_LT(zoomed.size(), lastTime - firstTime);
    EXPECT_GT(zoomed.lower, firstTime);
    EXPECT_EQ(valueRange(), values);

    QTest::mousePress(&plot(), Qt::LeftButton, {}, at);
    // QTest::mouseMove takes no button, so the move is built by hand with the left one held. It
    // also goes 80 pixels down, which the value axis must ignore.
    QMouseEvent move(QEvent::MouseMove, at + QPoint(200, 80), plot().mapToGlobal(at + QPoint(200, 80)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&plot(), &move);
    QTest::mouseRelease(&plot(), Qt::LeftButton, {}, at + QPoint(200, 80));
    // Panning moves both ends alike; the tolerance takes up rounding in these large time values.
    EXPECT_NEAR(timeRange().size(), zoomed.size(), 1e-6 * zoomed.size());
    EXPECT_LT(timeRange().lower, zoomed.lower);  // dragged right: earlier times come in
    EXPECT_EQ(valueRange(), values);
}

TEST_F(Plot, LinesDenserThanThePixelsAreDrawnCrispOthersSmooth)
{
    // 200,000 points on a view 1000 pixels wide are at least 200 for each pixel.
    EXPECT_FALSE(view.graphOf(LoggerTable::t1)->antialiased());
    plot().xAxis->setRange(firstTime, firstTime + 3600);  // 360 points
    // The new range alone must switch the drawing, as no refresh() is called.
    EXPECT_TRUE(view.graphOf(LoggerTable::t1)->antialiased());
}

TEST_F(Plot, DoubleClickShowsEverything)
{
    plot().xAxis->setRange(firstTime + 1000, firstTime + 5000);
    plot().yAxis->setRange(30, 31);
    QTest::mouseDClick(&plot(), Qt::LeftButton, {}, centre());
    EXPECT_EQ(timeRange(), QCPRange(firstTime, lastTime));
    EXPECT_LE(valueRange().lower, 1.0);
    EXPECT_GE(valueRange().upper, 65.0);
}

TEST_F(Plot, WhileLockedKeepsWhatItShowsAndCatchesUpWhenUnlocked)
{
    view.setLocked(true);
    EXPECT_FALSE(view.channelList()->isEnabled());
    // The table is emptied under the locked view, so whatever it goes on showing has to come from
    // its own points.
    table.clearRows();
    table.labels = {"Other"};
    view.refresh();
    EXPECT_EQ(view.graphOf(0)->data()->size(), static_cast<int>(rows));
    EXPECT_EQ(view.channelList()->count(), 6);
    // Zoom, pan and "show everything" go on with what the view holds.
    plot().xAxis->setRange(firstTime + 1000, firstTime + 5000);
    QTest::mouseDClick(&plot(), Qt::LeftButton, {}, centre());
    EXPECT_EQ(timeRange(), QCPRange(firstTime, lastTime));

    view.setLocked(false);
    EXPECT_TRUE(view.channelList()->isEnabled());
    EXPECT_EQ(view.channelList()->count(), 1);
    ASSERT_NE(view.graphOf(0), nullptr);
    // Unlocking takes in the table as it is now: one label and no rows, hence a graph without
    // points.
    EXPECT_EQ(view.graphOf(0)->data()->size(), 0);
}

// "Save Picture…" through the prompt seam: the file named, or a message why not.
TEST_F(Plot, SavePictureWritesPngOrSvgByTheExtension)
{
    struct Case {
        const char* answer;   // what the prompt returns, in the test's folder ("" cancels)
        const char* written;  // the file expected, or "" for none
        const char* kind;     // "png", "svg", or the failure's words
    };
    // The ending counts in either case, a name without one gets .png, and another ending is
    // refused. The missing folder makes the writing itself fail, and the message then has to name
    // the path.
    const Case cases[] = {
        {"plot.png", "plot.png", "png"},
        {"plot.SVG", "plot.SVG", "svg"},
        {"plain", "plain.png", "png"},
        {"plot.jpg", "", "must end in .png or .svg"},
        {"missing/plot.png", "", "missing/plot.png"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // A cancel must reach the view as an empty QString; temp.file would turn it into the
        // folder's path.
        QString answer = *c.answer ? QString::fromStdString(temp.file(c.answer)) : QString();
        view.setPicturePathPrompt([&] { return answer; });
        // New spies in each round start their counts at zero.
        QSignalSpy saved(&view, &PlotView::pictureSaved);
        QSignalSpy failed(&view, &PlotView::pictureFailed);
        view.savePictureButton()->click();

        const std::string kind = c.kind;
        if (kind == "png" || kind == "svg") {
            ASSERT_EQ(saved.count(), 1);
            QString path = saved.at(0).at(0).toString();
            EXPECT_EQ(path.toStdString(), temp.file(c.written));
            if (kind == "png") {
                QImage image(path, "png");
                EXPECT_EQ(image.size(), plot().size());
            } else {
                QSvgRenderer svg(path);
                EXPECT_TRUE(svg.isValid());
                // The label must stand in the SVG as text, since the search goes through the bytes
                // of the file.
                EXPECT_NE(test::readBytes(path.toStdString()).find("T1 [°C]"), std::string::npos);
            }
        } else {
            EXPECT_EQ(saved.count(), 0);
            // A cancel is no failure, so it sends neither signal.
            EXPECT_EQ(failed.count(), kind.empty() ? 0 : 1);
            if (!kind.empty()) {
                EXPECT_NE(failed.at(0).at(0).toString().toStdString().find(kind), std::string::npos);
            }
        }
    }
    // The refused, failed and cancelled rounds leave nothing behind, not even the missing folder.
    EXPECT_EQ(temp.names(), (std::set<std::string>{"plot.png", "plot.SVG", "plain.png"}));
}

TEST(TimeAxis, TickLabelsInLocalTimeAsDetailedAsTheSpacingNeeds)
{
    test::ZoneScope zone("XXX-1");      // one hour east of UTC, no summer time
    const double newYear = 1704067200;  // 2024-01-01 00:00:00 UTC, 01:00 local
    struct Case {
        double span;  // shown around newYear
        int hour;     // a tick expected this many hours after newYear
        const char* label;
    };
    // An hour before newYear is 23:00 UTC, which is local midnight. 47 hours after it is 23:00 UTC
    // on 2 January, the local midnight that begins 3 January.
    const Case cases[] = {
        {120, 0, "01:00:00\n2024-01-01"},
        {6 * 3600, -1, "00:00\n2024-01-01"},
        {30 * 86400, 47, "2024-01-03"},  // day ticks on local midnights
    };
    TimeAxisTicker ticker;
    for (const Case& c : cases) {
        QVector<double> ticks;
        QVector<QString> labels;
        ticker.generate(QCPRange(newYear - c.span / 2, newYear + c.span / 2), QLocale::c(), QLatin1Char('g'), 6, ticks,
                        nullptr, &labels);
        // The search compares exactly, so a tick has to fall on the very second.
        auto at = std::find(ticks.begin(), ticks.end(), newYear + c.hour * 3600.0);
        ASSERT_NE(at, ticks.end()) << c.span;
        EXPECT_EQ(labels[at - ticks.begin()].toStdString(), c.label);
    }
}

}  // namespace
}  // namespace korvane
