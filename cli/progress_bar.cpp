/*
 * Shows progress by rewriting one terminal line. A caller runs start once, then startFile, any
 * number of update calls and finishFile for each file; these set the counters that draw prints.
 * start and finishFile print at once, while an update that comes too soon after the last drawing
 * only stores its numbers.
 */
#include "cli/progress_bar.h"

#include <algorithm>

namespace korvane {
namespace {

constexpr int barWidth = 30;
constexpr auto redrawPeriod = std::chrono::milliseconds(100);

}  // namespace

std::string ProgressBar::render(std::uint64_t bytesDone, std::uint64_t bytesTotal, std::size_t filesDone,
                                std::size_t fileCount, std::size_t rows)
{
    // With no bytes to read the bar shows 100, which also avoids a division by zero. The cap at
    // 100 keeps filled within barWidth, so barWidth - filled cannot wrap; 45 of 100 bytes give 13
    // marks and 17 dots.
    std::uint64_t percent = bytesTotal == 0 ? 100 : std::min<std::uint64_t>(100, bytesDone * 100 / bytesTotal);
    auto filled = static_cast<std::size_t>(percent * barWidth / 100);
    std::string text = "[";
    text.append(filled, '#').append(barWidth - filled, '.').append("] ");
    text.append(std::to_string(percent)).append("%  ");
    text.append(std::to_string(filesDone)).append("/").append(std::to_string(fileCount)).append(" files  ");
    text.append(std::to_string(rows)).append(" rows");
    return text;
}

void ProgressBar::start(std::size_t fileCount, std::uint64_t totalBytes)
{
    fileCount_ = fileCount;
    totalBytes_ = totalBytes;
    draw(true);
}

void ProgressBar::startFile(std::size_t index, std::uint64_t bytesBefore, std::uint64_t fileBytes)
{
    filesDone_ = index;
    bytesBefore_ = bytesBefore;
    fileBytes_ = fileBytes;
    bytesDone_ = bytesBefore;
}

void ProgressBar::update(std::uint64_t bytesDoneInFile, std::size_t rowsInTable)
{
    // A file that grew after its size was taken cannot push the count into the next file's share.
    bytesDone_ = bytesBefore_ + std::min(bytesDoneInFile, fileBytes_);
    rows_ = rowsInTable;
    draw(false);
}

void ProgressBar::finishFile(std::size_t rowsInTable)
{
    ++filesDone_;
    bytesDone_ = bytesBefore_ + fileBytes_;
    rows_ = rowsInTable;
    draw(true);
}

void ProgressBar::erase()
{
    if (!drawn_)
        return;
    std::fputs("\r\033[K", out_);
    std::fflush(out_);
    drawn_ = false;
}

void ProgressBar::draw(bool force)
{
    if (!enabled_)
        return;
    auto now = std::chrono::steady_clock::now();
    // After erase, drawn_ is false, so the next update prints whatever the time since lastDraw_.
    if (!force && drawn_ && now - lastDraw_ < redrawPeriod)
        return;
    lastDraw_ = now;
    std::string text = render(bytesDone_, totalBytes_, filesDone_, fileCount_, rows_);
    std::fprintf(out_, "\r%s\033[K", text.c_str());
    std::fflush(out_);
    drawn_ = true;
}

}  // namespace korvane
