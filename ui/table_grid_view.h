#pragma once

#include <string>
#include <vector>

#include <QTableView>

#include "ui/table_grid_model.h"

namespace korvane {

// The "Data" tab: the grid over the engine's table, with rows of one height
// (so hundreds of thousands scroll smoothly) and columns fitted to what is
// in view after each refresh.
class TableGridView : public QTableView {
    Q_OBJECT
public:
    explicit TableGridView(QWidget* parent = nullptr);

    TableGridModel& grid() const { return *grid_; }

    void setTable(const TimeSeriesTable* table, std::vector<std::string> units = {});
    void setDateFormat(DateFormat format) { grid_->setDateFormat(format); }
    void refresh() { grid_->refresh(); }
    // While locked the grid is disabled and shows the table as it stood;
    // unlocking takes in what changed.
    void setLocked(bool locked);

    // Rows looked at, besides those in view, when fitting the columns.
    static constexpr int rowsForColumnWidths = 200;

private:
    void fitColumns();

    TableGridModel* grid_;
};

}  // namespace korvane
