/*
 * Turns counts of files, bytes and rows into a bar position and its text, with integer arithmetic
 * throughout.
 */
#include "ui/work_progress.h"

#include <algorithm>

namespace korvane {

namespace {

std::string percentText(int permille)
{
    // Cut, not rounded: 999 shows as 99%.
    return std::to_string(permille / 10) + "%";
}

}  // namespace

ProgressShown readProgressShown(std::size_t file, std::size_t files, const ReadProgress& progress)
{
    files = std::max<std::size_t>(files, 1);
    file = std::min(file, files - 1);
    // Within the file: its share of bytes, none while the size is unknown.
    std::uint64_t withinFile = 0;
    if (progress.bytesTotal > 0)
        withinFile = std::min<std::uint64_t>(1000, progress.bytesDone * 1000 / progress.bytesTotal);
    // With file = 1, files = 3 and 350 within the file, (1000 + 350) / 3 = 450, shown as "file 2
    // of 3 · 45%".
    const auto permille = static_cast<int>((file * 1000 + withinFile) / files);
    return {permille,
            "file " + std::to_string(file + 1) + " of " + std::to_string(files) + " \u00b7 " + percentText(permille)};
}

ProgressShown saveProgressShown(std::size_t rowsWritten, std::size_t rows)
{
    // A table without rows counts as finished.
    const int permille = rows == 0 ? 1000 : static_cast<int>(std::min(rowsWritten, rows) * 1000 / rows);
    return {permille, "saving \u00b7 " + percentText(permille)};
}

}  // namespace korvane
