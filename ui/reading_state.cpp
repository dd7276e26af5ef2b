/*
 * Switches the window's widgets between idle, reading and saving, and turns progress of either
 * kind into one ProgressShown that the last method puts on the bar.
 */
#include "ui/reading_state.h"

#include <algorithm>

#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

namespace korvane {

ReadingStateView::ReadingStateView(std::vector<QWidget*> lockedControls, QPushButton* readButton,
                                   QProgressBar* progress)
    : locked_(std::move(lockedControls)), readButton_(readButton), progress_(progress)
{}

void ReadingStateView::set(bool reading, std::size_t files)
{
    // The read button must not be among these, since it has to stay clickable to stop a read.
    for (QWidget* w : locked_)
        w->setEnabled(!reading);
    readButton_->setText(reading ? QStringLiteral("Stop Reading") : QStringLiteral("&Read CSV Data"));
    // The bar is filled before it is made visible, so it does not appear with the last value of
    // earlier work.
    if (reading)
        showProgress(readProgressShown(0, files, {}));
    progress_->setVisible(reading);
}

void ReadingStateView::setSaving(bool saving)
{
    for (QWidget* w : locked_)
        w->setEnabled(!saving);
    readButton_->setEnabled(!saving);
    if (saving)
        showProgress(saveProgressShown(0, 1));
    progress_->setVisible(saving);
}

void ReadingStateView::showProgress(std::size_t file, std::size_t files, const ReadProgress& progress)
{
    showProgress(readProgressShown(file, files, progress));
}

void ReadingStateView::showProgress(const ProgressShown& shown)
{
    progress_->setValue(shown.permille);
    const QString text = QString::fromUtf8(shown.text.data(), static_cast<qsizetype>(shown.text.size()));
    // Qt replaces %p, %v and %m in a format, so text holding these would read differently in the
    // tooltip.
    progress_->setFormat(text);
    progress_->setToolTip(text);
}

}  // namespace korvane
