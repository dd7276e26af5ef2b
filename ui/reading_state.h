#pragma once

#include <cstddef>
#include <vector>

#include "input/read_control.h"
#include "ui/work_progress.h"

class QWidget;
class QPushButton;
class QProgressBar;

namespace korvane {

// How the main window shows that a read or a save runs: the commands that
// change the table or write output are disabled, the read button reads
// "Stop Reading" during a read (and is disabled during a save), and a bar
// under the message area shows how far the work has come, in words too.
class ReadingStateView {
public:
    ReadingStateView(std::vector<QWidget*> lockedControls, QPushButton* readButton, QProgressBar* progress);

    // A read of `files` files starts (reading) or has ended.
    void set(bool reading, std::size_t files = 1);
    void setSaving(bool saving);
    // Progress within file `file` of `files`.
    void showProgress(std::size_t file, std::size_t files, const ReadProgress& progress);
    void showProgress(const ProgressShown& shown);

private:
    std::vector<QWidget*> locked_;
    QPushButton* readButton_;
    QProgressBar* progress_;
};

}  // namespace korvane
