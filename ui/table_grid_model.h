#pragma once

#include <string>
#include <vector>

#include <QAbstractTableModel>

#include "core/date_format.h"
#include "core/time_series_table.h"
#include "datetime/format_date_time.h"
#include "ui/row_text_cache.h"

namespace korvane {

// The aligned table as a grid: column 0 is the time in the selected date
// format, then one column per label; absent values are empty cells. The
// model reads the engine's table where it lives and formats only the rows a
// view asks for.
//
// Whoever changes the table calls refresh() afterwards. While a worker may be
// changing it, the owner locks the model: it then does not touch the table
// and keeps showing the rows it formatted last (others show "…" as their
// time), and unlocking takes in everything that changed.
class TableGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TableGridModel(QObject* parent = nullptr);

    // Shows `table` (nullptr: an empty grid) with the units of its columns,
    // parallel to its labels (may be shorter).
    void setTable(const TimeSeriesTable* table, std::vector<std::string> units = {});
    void setUnits(std::vector<std::string> units);
    void setDateFormat(DateFormat format);
    // All three at once, with one refresh.
    void show(const TimeSeriesTable* table, std::vector<std::string> units, DateFormat format);
    DateFormat dateFormat() const { return dateFormat_; }

    // Takes in the table's rows and labels as they are now.
    void refresh();
    void setLocked(bool locked);
    bool locked() const { return locked_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The separator between date and time in the time column.
    static constexpr std::string_view dateTimeSeparator = " ";
    // Rows whose texts are kept; far more than a screen shows.
    static constexpr std::size_t keptRows = 1024;

private:
    std::vector<QString> formatRow(int row) const;

    const TimeSeriesTable* table_ = nullptr;
    std::vector<std::string> units_;
    DateFormat dateFormat_ = defaultDateFormat;
    bool locked_ = false;
    // Taken at the last refresh, so a view never reads labels a worker changes.
    int rows_ = 0;
    std::vector<QString> headers_;
    std::vector<QString> tips_;  // per column: the heading and what the file's header said of it
    mutable RowTextCache texts_{keptRows};
};

}  // namespace korvane
