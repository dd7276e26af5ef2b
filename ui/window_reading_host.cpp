/*
 * Switches the window between idle and reading, and keeps it responsive by handling events between
 * the steps of a read. setReadingState locks the controls and shows the bar, pumpMessages then
 * handles pending events at intervals, and reportProgress moves the bar within the current file.
 */
#include "ui/window_reading_host.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>

namespace korvane {

WindowReadingHost::WindowReadingHost(std::vector<QWidget*> lockedControls, QPushButton* readButton,
                                     QProgressBar* progress)
    : locked_(std::move(lockedControls)), readButton_(readButton), progress_(progress)
{}

void WindowReadingHost::setReadingState(bool on)
{
    for (QWidget* w : locked_)
        w->setEnabled(!on);
    readButton_->setText(on ? QStringLiteral("Stop Reading") : QStringLiteral("&Read CSV Data"));
    if (on) {
        progress_->setValue(0);
        // Set back to the clock's epoch, so the first clock check of a read finds the interval
        // long past.
        lastPump_ = {};
    }
    progress_->setVisible(on);
}

bool WindowReadingHost::pumpMessages()
{
    if (++callsSinceCheck_ < callsPerClockCheck)
        return true;
    callsSinceCheck_ = 0;
    auto now = std::chrono::steady_clock::now();
    if (now - lastPump_ < pumpInterval)
        return true;
    lastPump_ = now;
    try {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } catch (...) {
        // An exception from an event handler ends here and reaches the caller as false.
        return false;
    }
    return true;
}

void WindowReadingHost::reportProgress(const ReadProgress& progress)
{
    int permille = 0;
    if (progress.bytesTotal > 0)
        permille = static_cast<int>(progress.bytesDone * 1000 / progress.bytesTotal);
    progress_->setValue(std::min(permille, 1000));
}

void WindowReadingHost::setFilesProgress(std::size_t done, std::size_t total)
{
    filesDone_ = done;
    filesTotal_ = total;
    progress_->setValue(0);
    updateProgressText();
}

void WindowReadingHost::updateProgressText()
{
    // The arg calls leave %p alone; the progress bar puts its percentage there.
    QString text = QStringLiteral("File %1 of %2: %p%").arg(filesDone_ + 1).arg(filesTotal_);
    progress_->setFormat(text);
    progress_->setToolTip(QStringLiteral("File %1 of %2").arg(filesDone_ + 1).arg(filesTotal_));
}

}  // namespace korvane
