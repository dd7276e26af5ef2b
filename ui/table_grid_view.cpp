/*
 * Passes calls on the view through to a grid model that the view creates and owns, and refits the
 * column widths each time that model resets.
 */
#include "ui/table_grid_view.h"

#include <QHeaderView>

namespace korvane {

TableGridView::TableGridView(QWidget* parent) : QTableView(parent), grid_(new TableGridModel(this))
{
    setModel(grid_);
    setWordWrap(false);
    setAlternatingRowColors(true);
    setCornerButtonEnabled(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setResizeContentsPrecision(rowsForColumnWidths);
    // Connected after setModel, so the view has handled the reset itself before the columns are
    // measured.
    connect(grid_, &QAbstractItemModel::modelReset, this, &TableGridView::fitColumns);
}

void TableGridView::setTable(const TimeSeriesTable* table, std::vector<std::string> units)
{
    grid_->setTable(table, std::move(units));
}

void TableGridView::setLocked(bool locked)
{
    setEnabled(!locked);
    grid_->setLocked(locked);
}

void TableGridView::fitColumns()
{
    resizeColumnsToContents();
}

}  // namespace korvane
