/*
 * Draws the plot and data tabs over a generated 200,000-row table and stores the pictures for a
 * person to judge. Each test gives its view a pointer to the fixture's table and renders it after
 * each change of state. Few things are asserted: that the pictures can be saved, that a button's
 * caption fits, and that the grid can scroll to its end.
 */
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include "logger_table.h"
#include "tests/support/time_zone.h"
#include "ui/plot_view.h"
#include "ui/table_grid_view.h"
#include "widget_picture.h"

namespace korvane {
namespace {

using test::LoggerTable;

using test::render;

class TabScreenshots : public ::testing::Test {
protected:
    // Members are built in order, so the zone is in force before the table is made and until after
    // it is destroyed. The rule is one hour ahead of UTC, with summer time from the last Sunday of
    // March to the last Sunday of October.
    test::ZoneScope zone{"CET-1CEST,M3.5.0,M10.5.0/3"};
    TimeSeriesTable table = LoggerTable::make(200'000);
};

TEST_F(TabScreenshots, PlotTab)
{
    PlotView view;
    view.resize(1000, 520);
    render(view, "plot_tab_empty.png");
    view.setTable(&table, LoggerTable::units());
    render(view, "plot_tab.png");
    // Zoomed into one day around the first gap of T2, with Spare's dots.
    view.channelList()->item(LoggerTable::spare)->setCheckState(Qt::Checked);
    const double gap = LoggerTable::firstTime + 2150 * LoggerTable::step;
    // The axis counts seconds, so this leaves three hours on each side of the gap.
    view.plot()->xAxis->setRange(gap - 3 * 3600, gap + 3 * 3600);
    view.plot()->replot();
    render(view, "plot_tab_zoomed.png");

    // What "Save Picture…" writes, the SVG drawn back for review.
    const QString dir = QStringLiteral(KORVANE_SCREENSHOT_DIR "/");
    ASSERT_TRUE(view.savePicture(dir + "plot_picture.png"));
    ASSERT_TRUE(view.savePicture(dir + "plot_picture.svg"));
    QSvgRenderer svg(dir + "plot_picture.svg");
    QImage drawn(svg.defaultSize(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; without the fill they would show wherever the SVG
    // paints nothing.
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    svg.render(&painter);
    // Painting must be finished before the image is saved.
    painter.end();
    ASSERT_TRUE(drawn.save(dir + "plot_picture_svg.png"));
    EXPECT_LE(view.savePictureButton()->fontMetrics().horizontalAdvance(view.savePictureButton()->text()),
              view.savePictureButton()->width());
}

TEST_F(TabScreenshots, DataTab)
{
    TableGridView view;
    view.resize(1000, 520);
    view.setTable(&table, LoggerTable::units());
    view.setDateFormat(DateFormat::monthDayYear);
    render(view, "data_tab.png");
    view.scrollToBottom();
    render(view, "data_tab_end.png");
    EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
}

}  // namespace
}  // namespace korvane
