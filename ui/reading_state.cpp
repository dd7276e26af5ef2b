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

void ReadingStateView::set(bool reading)
{
    for (QWidget* w : locked_)
        w->setEnabled(!reading);
    readButton_->setText(reading ? QStringLiteral("Stop Reading") : QStringLiteral("&Read CSV Data"));
    if (reading) {
        progress_->setValue(0);
        progress_->setFormat(QString());
        progress_->setToolTip(QString());
    }
    progress_->setVisible(reading);
}

void ReadingStateView::showProgress(std::size_t file, std::size_t files, const ReadProgress& progress)
{
    int permille = 0;
    if (progress.bytesTotal > 0)
        permille = static_cast<int>(std::min<std::uint64_t>(1000, progress.bytesDone * 1000 / progress.bytesTotal));
    progress_->setValue(permille);
    const QString text = QStringLiteral("File %1 of %2").arg(file + 1).arg(files);
    progress_->setFormat(text + QStringLiteral(": %p%"));
    progress_->setToolTip(text);
}

}  // namespace korvane
