#include "ui/table_grid_model.h"

#include <algorithm>
#include <climits>

#include "ui/column_heading.h"
#include "ui/qt_text.h"
#include "ui/value_text.h"

namespace korvane {

TableGridModel::TableGridModel(QObject* parent) : QAbstractTableModel(parent)
{
    refresh();
}

void TableGridModel::setTable(const TimeSeriesTable* table, std::vector<std::string> units)
{
    table_ = table;
    units_ = std::move(units);
    refresh();
}

void TableGridModel::setUnits(std::vector<std::string> units)
{
    units_ = std::move(units);
    refresh();
}

void TableGridModel::setDateFormat(DateFormat format)
{
    dateFormat_ = format;
    refresh();
}

void TableGridModel::show(const TimeSeriesTable* table, std::vector<std::string> units, DateFormat format)
{
    table_ = table;
    units_ = std::move(units);
    dateFormat_ = format;
    refresh();
}

void TableGridModel::refresh()
{
    if (locked_)
        return;  // unlocking refreshes
    beginResetModel();
    texts_.clear();
    rows_ = table_ ? static_cast<int>(std::min<std::size_t>(table_->rowCount(), INT_MAX)) : 0;
    headers_.assign(1, tr("Time"));
    tips_.assign(1, QString());
    if (table_) {
        for (std::size_t c = 0; c < table_->labelCount(); ++c) {
            headers_.push_back(columnHeading(table_->labels, units_, c));
            // What the file's header said of the column besides (a device or group, a type).
            const std::string_view about = table_->aboutOf(c);
            tips_.push_back(about.empty() ? headers_.back()
                                          : headers_.back() + QLatin1Char('\n') + toQt(std::string(about)));
        }
    }
    endResetModel();
}

void TableGridModel::setLocked(bool locked)
{
    if (locked == locked_)
        return;
    // The flag has to change before refresh(), which returns at once while it is set.
    locked_ = locked;
    if (!locked_)
        refresh();
}

int TableGridModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : rows_;
}

int TableGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant TableGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_ || index.column() >= columnCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (index.column() == 0 ? Qt::AlignLeft : Qt::AlignRight));
    if (role != Qt::DisplayRole)
        return {};
    const std::vector<QString>* cells = texts_.find(index.row());
    if (!cells) {
        // Checked before the table is looked at, since even its row count may be changing on
        // another thread.
        if (locked_)
            return index.column() == 0 ? QStringLiteral("…") : QString();
        // A table changed without a refresh yet has no row here.
        if (!table_ || static_cast<std::size_t>(index.row()) >= table_->rowCount())
            return {};
        // The insertion may drop the oldest cached row, but the reference to the new one holds,
        // and it is read right below.
        cells = &texts_.insert(index.row(), formatRow(index.row()));
    }
    return (*cells)[static_cast<std::size_t>(index.column())];
}

// Every cell of one row at once: the view asks for a row's cells together,
// and the row is looked up once.
std::vector<QString> TableGridModel::formatRow(int row) const
{
    const DataRow& r = table_->row(static_cast<std::size_t>(row));
    std::vector<QString> cells(headers_.size());
    // The buffer is not read as a terminated string: formatDateTime returns the length that is
    // used.
    char time[maxDateTimeText];
    cells[0] =
        QString::fromLatin1(time, static_cast<qsizetype>(formatDateTime(r.time, dateFormat_, dateTimeSeparator, time)));
    // A row may be shorter or longer than the label list. With 3 labels and 2 values, cells 1 and
    // 2 are filled and cell 3 stays empty; values beyond the labels are ignored.
    std::size_t values = std::min(cells.size() - 1, r.size());
    for (std::size_t c = 0; c < values; ++c)
        if (r.present(c))
            cells[c + 1] = valueText(r.value(c));
    return cells;
}

QVariant TableGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return headers_[static_cast<std::size_t>(section)];
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole && section > 0 && section < columnCount())
        return tips_[static_cast<std::size_t>(section)];
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace korvane
