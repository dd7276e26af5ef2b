#pragma once

#include <cstddef>
#include <vector>

#include "input/read_control.h"

class QWidget;
class QPushButton;
class QProgressBar;

namespace korvane {

// How the main window shows that a read runs: the commands that change the
// table or write output are disabled, the read button reads "Stop Reading",
// and a bar under the message list shows how far the read has come.
class ReadingStateView {
public:
    ReadingStateView(std::vector<QWidget*> lockedControls, QPushButton* readButton, QProgressBar* progress);

    void set(bool reading);
    // Progress within file `file` of `files`.
    void showProgress(std::size_t file, std::size_t files, const ReadProgress& progress);

private:
    std::vector<QWidget*> locked_;
    QPushButton* readButton_;
    QProgressBar* progress_;
};

}  // namespace korvane
