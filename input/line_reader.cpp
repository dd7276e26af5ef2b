/*
 * Turns a byte stream into line pieces without copying each one: next() hands out views straight
 * into one buffer, and refill() moves the unread tail to the front and reads on behind it. Keeping
 * the tail leaves a line that crosses a block border in one stretch. A later next() may move or
 * overwrite the bytes an earlier piece points at.
 */
#include "input/line_reader.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace korvane {

namespace {

// A piece is decided within this many bytes: the longest piece plus a CR LF.
constexpr std::size_t lookahead = LineReader::maxPiece + 2;

}  // namespace

FileHandle openForReading(std::string_view path)
{
    // fopen ends the name at the first NUL, so such a path would name a different, shorter one.
    if (path.empty() || path.find('\0') != std::string_view::npos)
        return FileHandle{};
    std::string name(path);
    FileHandle file{std::fopen(name.c_str(), "rb")};
    if (file)
        std::setvbuf(file.get(), nullptr, _IONBF, 0);  // we read in large blocks ourselves
    return file;
}

LineReader::LineReader(std::FILE* file, std::size_t blockSize)
    : file_(file), capacity_(std::max(blockSize, 2 * lookahead))
{
    buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
}

void LineReader::refill()
{
    std::size_t kept = end_ - pos_;
    if (pos_ != 0 && kept != 0)
        std::memmove(buffer_.get(), buffer_.get() + pos_, kept);
    // Added before pos_ is reset, so bytesConsumed() gives the same sum before and after the move.
    consumedBefore_ += pos_;
    pos_ = 0;
    end_ = kept;
    while (!eof_ && end_ < capacity_) {
        std::size_t got = file_ ? std::fread(buffer_.get() + end_, 1, capacity_ - end_, file_) : 0;
        end_ += got;
        if (got == 0) {
            eof_ = true;
            error_ = file_ == nullptr || std::ferror(file_) != 0;
        }
    }
    ++blocks_;
}

bool LineReader::next(std::string_view& piece)
{
    if (end_ - pos_ < lookahead && !eof_)
        refill();
    if (!started_) {
        started_ = true;
        if (end_ - pos_ >= 3 && std::memcmp(buffer_.get() + pos_, "\xEF\xBB\xBF", 3) == 0)
            pos_ += 3;
    }
    std::size_t avail = end_ - pos_;
    if (avail == 0)
        return false;
    char* start = buffer_.get() + pos_;
    std::size_t window = std::min(avail, lookahead);
    auto* lf = static_cast<char*>(std::memchr(start, '\n', window));
    if (lf != nullptr) {
        auto k = static_cast<std::size_t>(lf - start);
        bool crlf = k > 0 && start[k - 1] == '\r';
        // For "ab\r\n" k is 3: the piece is the 3 characters "ab\n", while pos_ moves on by all 4
        // bytes.
        std::size_t length = crlf ? k : k + 1;  // the CR LF counts as one line feed
        if (length <= maxPiece) {
            if (crlf)
                start[k - 1] = '\n';
            piece = std::string_view(start, length);
            pos_ += k + 1;
            return true;
        }
    }
    // A line of exactly maxPiece characters is cut here too; its line end then comes out alone as
    // the next piece.
    std::size_t length = std::min(avail, maxPiece);
    piece = std::string_view(start, length);
    pos_ += length;
    return true;
}

}  // namespace korvane
