#pragma once

#include <QDialog>

namespace korvane {

// The About box: the icon, the version and a notice, and OK.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace korvane
