#pragma once

#include <map>

#include <QDialog>

#include "core/message_log.h"
#include "session/session.h"

namespace korvane {

// The Fill Value dialog: pick a column label, type a number and fill the
// column with it, in every row or only where it is empty. Each result goes
// to the dialog's own sorted list; the fill itself logs to the main log.
class FillValuesDlg : public QDialog {
    Q_OBJECT
public:
    FillValuesDlg(Session& session, MessageLog& log, QWidget* parent = nullptr);

    QWidget* control(int id) const { return controls_.at(id); }

protected:
    // Enter in the value box fills, as the Fill Values button does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillColumnBox();
    void fitColumnBox();
    void onFillValues();

    Session& session_;
    MessageLog& log_;
    std::map<int, QWidget*> controls_;
};

}  // namespace korvane
