#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace korvane {

// A one-line progress bar on a terminal: bytes read of all files, files done
// and rows in the table. Redraws at most a few times a second; the log
// erases it before printing a line, and the next update draws it again.
class ProgressBar {
public:
    ProgressBar(std::FILE* out, bool enabled) : out_(out), enabled_(enabled) {}
    ~ProgressBar() { erase(); }
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    bool enabled() const noexcept { return enabled_; }

    // The job's files: their count and total size in bytes.
    void start(std::size_t fileCount, std::uint64_t totalBytes);
    // File `index` of `fileBytes` bytes is about to be read; `bytesBefore` is
    // the size of the files before it.
    void startFile(std::size_t index, std::uint64_t bytesBefore, std::uint64_t fileBytes);
    // Progress within the current file.
    void update(std::uint64_t bytesDoneInFile, std::size_t rowsInTable);
    // The current file is done.
    void finishFile(std::size_t rowsInTable);
    // Removes the bar from the terminal line, if drawn.
    void erase();

    // The text of the bar, without line control characters.
    static std::string render(std::uint64_t bytesDone, std::uint64_t bytesTotal, std::size_t filesDone,
                              std::size_t fileCount, std::size_t rows);

private:
    void draw(bool force);

    std::FILE* out_;
    bool enabled_;
    bool drawn_ = false;
    std::size_t fileCount_ = 0;
    std::size_t filesDone_ = 0;
    std::uint64_t totalBytes_ = 0;
    std::uint64_t bytesBefore_ = 0;
    std::uint64_t fileBytes_ = 0;
    std::uint64_t bytesDone_ = 0;
    std::size_t rows_ = 0;
    std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace korvane
