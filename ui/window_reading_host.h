#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

#include "core/reading_host.h"

class QWidget;
class QPushButton;
class QProgressBar;

namespace korvane {

// The main window's reading state: the flags and label lists, the controls a
// read locks, the message pump and the progress bar below the log.
class WindowReadingHost : public ReadingHost {
public:
    WindowReadingHost(std::vector<QWidget*> lockedControls, QPushButton* readButton, QProgressBar* progress);

    ReadingState& state() override { return state_; }
    void setReadingState(bool on) override;
    bool pumpMessages() override;
    void reportProgress(const ReadProgress& progress) override;

    // Files done and files in all of the command in progress.
    void setFilesProgress(std::size_t done, std::size_t total);

    // The pump looks at the clock once every this many calls, and handles
    // pending events when at least pumpInterval has passed since it last did.
    static constexpr unsigned callsPerClockCheck = 256;
    static constexpr std::chrono::milliseconds pumpInterval{30};

private:
    void updateProgressText();

    ReadingState state_;
    std::vector<QWidget*> locked_;
    QPushButton* readButton_;
    QProgressBar* progress_;
    unsigned callsSinceCheck_ = 0;
    std::chrono::steady_clock::time_point lastPump_{};
    std::size_t filesDone_ = 0;
    std::size_t filesTotal_ = 0;
};

}  // namespace korvane
