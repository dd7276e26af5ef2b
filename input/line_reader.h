#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

namespace korvane {

// Closes a C file when it goes out of scope.
struct FileCloser {
    void operator()(std::FILE* f) const noexcept { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opens `path` for binary reading; empty on failure (also for a path with a NUL).
FileHandle openForReading(std::string_view path);

// Reads 8-bit text in large blocks and hands it out in pieces the way a
// text-mode line read into a buffer of maxPiece + 1 characters does: a piece
// ends after its line feed, a CR LF line end reads as one line feed, and a
// line longer than maxPiece characters comes out as several pieces. The last
// piece of a file without a final line end has none. A UTF-8 byte-order mark
// at the start of the file is skipped.
class LineReader {
public:
    static constexpr std::size_t maxPiece = 3989;

    explicit LineReader(std::FILE* file, std::size_t blockSize = std::size_t{1} << 20);

    // The next piece, valid until the next call; false at the end of the file
    // or after a read error.
    bool next(std::string_view& piece);

    bool readError() const noexcept { return error_; }
    // Bytes of the file handed out so far (line ends counted as in the file).
    std::uint64_t bytesConsumed() const noexcept { return consumedBefore_ + pos_; }
    // Counts the blocks read from the file, so callers can report progress per block.
    std::uint64_t blocksRead() const noexcept { return blocks_; }

private:
    void refill();

    std::FILE* file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::uint64_t consumedBefore_ = 0;
    std::uint64_t blocks_ = 0;
    bool eof_ = false;
    bool error_ = false;
    bool started_ = false;
};

}  // namespace korvane
