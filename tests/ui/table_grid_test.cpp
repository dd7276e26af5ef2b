/*
 * Checks the texts of the data grid and the way its model follows a table that others change.
 * Headings and numbers are tested as plain functions, then the model is asked for cells by row and
 * column as a view would do. The model holds a pointer to the table and keeps texts it has
 * formatted, so the tests change the table after cells were read and look for stale or missing
 * rows. Locking is covered both in the model and through the view.
 */
#include <cmath>
#include <limits>
#include <string>

#include <QSignalSpy>
#include <gtest/gtest.h>

#include "core/owned_row.h"
#include "logger_table.h"
#include "tests/support/time_zone.h"
#include "ui/column_heading.h"
#include "ui/table_grid_model.h"
#include "ui/table_grid_view.h"
#include "ui/value_text.h"

namespace korvane {
namespace {

using test::LoggerTable;

// An invalid QVariant becomes an empty string, so a cell without data and one with empty text
// compare alike.
std::string text(const QVariant& v)
{
    return v.toString().toStdString();
}

TEST(ColumnHeading, ShowsAUnitOnceAfterTheLabel)
{
    // The unit is added in square brackets only where the label does not already contain it, in
    // whatever brackets it was written; an empty unit adds nothing. The last check passes no units
    // at all, so the list may be shorter than the labels.
    const std::vector<std::string> labels{"T1", "Temp [°C]", "Flow (l/s)", "RH", "P"};
    const std::vector<std::string> units{"°C", "°C", "l/s", "", "kPa"};
    const char* expected[] = {"T1 [°C]", "Temp [°C]", "Flow (l/s)", "RH", "P [kPa]"};
    for (std::size_t c = 0; c < labels.size(); ++c)
        EXPECT_EQ(columnHeading(labels, units, c), QString::fromUtf8(expected[c])) << c;
    EXPECT_EQ(columnHeading(labels, {}, 0), QStringLiteral("T1"));
}

TEST(ValueText, PlainDecimalsWithoutTrailingZerosInAnyLocale)
{
    struct Case {
        double value;
        const char* text;
    };
    // At most six decimals are kept: 21.3333... ends after the sixth, and 0.0000004 rounds to 0,
    // without a minus sign for its negative twin. Very large values such as 2.5e15 switch to
    // exponent form.
    const Case cases[] = {
        {20, "20"},
        {1.5, "1.5"},
        {-0.000125, "-0.000125"},
        {1250, "1250"},
        {21.333333333333332, "21.333333"},
        {0.0000004, "0"},
        {-0.0000004, "0"},
        {123456789012.5, "123456789012.5"},
        {2.5e15, "2.5e+15"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    // German writes a decimal comma, so any use of the default locale would turn "1.5" into "1,5".
    // The default applies to the whole process and is set to C again afterwards.
    QLocale::setDefault(QLocale(QLocale::German));
    for (const Case& c : cases)
        EXPECT_EQ(valueText(c.value).toStdString(), c.text) << c.value;
    QLocale::setDefault(QLocale::c());
}

class GridModel : public ::testing::Test {
protected:
    test::ZoneScope zone{"UTC0"};
    TimeSeriesTable table = LoggerTable::make(200'000);
    TableGridModel model;

    // Column 0 is the time, so the entry with index i is found in column 1 + i.
    std::string cell(int row, int column) const { return text(model.data(model.index(row, column))); }
    std::string header(int section) const { return text(model.headerData(section, Qt::Horizontal)); }
};

TEST_F(GridModel, ShowsEveryRowAndColumnWithUnitsInTheHeaders)
{
    model.setTable(&table, LoggerTable::units());
    EXPECT_EQ(model.rowCount(), 200'000);
    ASSERT_EQ(model.columnCount(), 7);
    const char* headers[] = {"Time", "T1 [°C]", "T2 [°C]", "Flow [L/s]", "RH", "Pressure", "Spare"};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(header(c), headers[c]);
}

TEST_F(GridModel, ValuesAsTextAndAbsentValuesEmpty)
{
    model.setTable(&table);
    EXPECT_EQ(cell(0, 1 + LoggerTable::t1), "20");
    EXPECT_EQ(cell(0, 1 + LoggerTable::flow), "1.5");
    EXPECT_EQ(cell(3, 1 + LoggerTable::flow), "");
    EXPECT_EQ(cell(2000, 1 + LoggerTable::t2), "");
    // T1 follows 20 + 5 * sin(row / 2000), so row 2000 gives sin(1) and the text "24.207355".
    EXPECT_EQ(cell(2000, 1 + LoggerTable::t1), valueText(20 + 5 * std::sin(1.0)).toStdString());
    // The last row, reached directly.
    EXPECT_EQ(cell(199'999, 1 + LoggerTable::spare), "");
    EXPECT_EQ(cell(199'998, 1 + LoggerTable::spare), valueText(2 + std::sin(199'998 / 400.0)).toStdString());
    // Numbers to the right, the time to the left.
    EXPECT_TRUE(model.data(model.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    EXPECT_TRUE(model.data(model.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);
}

TEST_F(GridModel, TimeInTheSelectedDateFormat)
{
    // Row 50,000 is 2024-03-06 18:53:20 UTC.
    struct Case {
        int format;
        const char* text;
    };
    const Case cases[] = {
        {0, "06/03/2024 18:53:20"}, {1, "03/06/2024 18:53:20"},  {4, "2024/03/06 18:53:20"},
        {7, "20240306-185320"},     {10, "2024-03-06T18:53:20"},
    };
    model.setTable(&table);
    for (const Case& c : cases) {
        // The same cell is read after each change, so a time text kept from the previous format
        // would be caught.
        model.setDateFormat(dateFormatAt(c.format).value());
        EXPECT_EQ(cell(50'000, 0), c.text) << c.format;
    }
}

TEST_F(GridModel, RefreshTakesInNewRowsAndLabels)
{
    model.setTable(&table, LoggerTable::units());
    ASSERT_EQ(cell(1, 1), valueText(20 + 5 * std::sin(1 / 2000.0)).toStdString());  // row 1 formatted and kept
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    // The label comes before the row so that the row gets seven entries; index 6 is Valve, shown
    // in column 7. The row's time is ten seconds before the first, so it must become row 0 and
    // push the others down by one.
    table.labels.push_back("Valve");
    OwnedRow row(LoggerTable::firstTime - 10, table.labels.size());
    row.set(6, 1);
    table.insertRow(std::move(row));
    model.refresh();

    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 200'001);
    EXPECT_EQ(header(7), "Valve");
    EXPECT_EQ(cell(0, 7), "1");
    EXPECT_EQ(cell(0, 1), "");
    EXPECT_EQ(cell(1, 1), "20");  // the old first row, now second
}

TEST_F(GridModel, WhileLockedShowsTheTableAsItStoodAndCatchesUpWhenUnlocked)
{
    model.setTable(&table, LoggerTable::units());
    // Reading these two cells before the lock makes the model format and keep them; later they
    // must come from that copy, since the rows are gone.
    const std::string shown = cell(10, 0) + cell(10, 1);
    model.setLocked(true);

    // What a worker might do meanwhile: more labels, other rows.
    table.labels.push_back("Valve");
    table.clearRows();
    // Both calls arrive while locked and must not touch the table or the displayed state; the
    // checks after the unlock show that the changes were taken in then.
    model.refresh();
    model.setDateFormat(DateFormat::isoWithZone);

    EXPECT_EQ(model.rowCount(), 200'000);
    EXPECT_EQ(model.columnCount(), 7);
    EXPECT_EQ(cell(10, 0) + cell(10, 1), shown);
    EXPECT_EQ(cell(150'000, 0), "…");  // never formatted: not read now
    EXPECT_EQ(cell(150'000, 1), "");

    model.setLocked(false);
    // No rows are left, and the time plus seven labels make eight columns.
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 8);
}

TEST_F(GridModel, ATableChangedWithoutRefreshIsNeverReadPastItsEnd)
{
    model.setTable(&table);
    // Without a refresh the model still reports the old row count, so the index below is valid for
    // it although the table is empty. Reading the cell must give empty text.
    table.clearRows();
    EXPECT_EQ(cell(199'999, 0), "");
}

TEST(GridView, LockingDisablesTheGrid)
{
    TimeSeriesTable table = LoggerTable::make(100);
    TableGridView view;
    view.setTable(&table);
    view.setLocked(true);
    EXPECT_FALSE(view.isEnabled());
    EXPECT_TRUE(view.grid().locked());
    view.setLocked(false);
    EXPECT_TRUE(view.isEnabled());
    EXPECT_EQ(view.model()->rowCount(), 100);
}

}  // namespace
}  // namespace korvane
