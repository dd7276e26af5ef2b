#pragma once

#include <map>

#include <QDialog>

#include "core/message_log.h"
#include "core/time_series_table.h"

namespace korvane {

// The Fill Value dialog: pick a column label, type a number and fill the
// column with it, in every row or only where it is empty. Each result goes
// to the dialog's own sorted list; the fill itself logs to the main log.
class FillValuesDlg : public QDialog {
    Q_OBJECT
public:
    FillValuesDlg(TimeSeriesTable& table, MessageLog& log, QWidget* parent = nullptr);

    QWidget* control(int id) const { return controls_.at(id); }

private:
    void fillColumnBox();
    void onFillValues();

    TimeSeriesTable& table_;
    MessageLog& log_;
    std::map<int, QWidget*> controls_;
};

// The line the dialog's list shows for a fill that wrote `count` entries.
std::string fillResultLine(std::size_t count);

}  // namespace korvane
