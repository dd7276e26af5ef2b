#include "input/source/line_blocks.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace korvane {

namespace {

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";

// Index just past the last line end in [0, n) that is known to be whole: a CR
// as the very last byte may still be followed by the LF of a CR LF pair, so
// it is left for the next read unless the source has ended. Npos for none.
std::size_t pastLastLineEnd(const char* text, std::size_t n, bool atEnd)
{
    for (std::size_t i = n; i-- > 0;) {
        if (text[i] == '\n')
            return i + 1;
        if (text[i] == '\r' && (atEnd || i + 1 < n))
            return i + 1;
    }
    return std::string_view::npos;
}

// Where the first line of [0, n) longer than `limit` starts, or npos.
std::size_t startOfLineLongerThan(const char* text, std::size_t n, std::size_t limit)
{
    const bool mayHoldCr = std::memchr(text, '\r', n) != nullptr;
    std::size_t start = 0;
    while (start < n) {
        const void* lf = std::memchr(text + start, '\n', n - start);
        std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text) : n;
        if (mayHoldCr) {
            if (const void* cr = std::memchr(text + start, '\r', end - start))
                end = static_cast<std::size_t>(static_cast<const char*>(cr) - text);
        }
        if (end - start > limit)
            return start;
        start = end + 1;
    }
    return std::string_view::npos;
}

// Where the first line end of [0, n) stands, or n.
std::size_t firstLineEnd(const char* text, std::size_t n) noexcept
{
    const void* lf = std::memchr(text, '\n', n);
    const std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text) : n;
    const void* cr = std::memchr(text, '\r', end);
    return cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - text) : end;
}

}  // namespace

LineBlockReader::LineBlockReader(ByteStream& source, std::size_t lineLimit, std::size_t blockSize)
    : source_(source), lineLimit_(lineLimit), blockSize_(std::max<std::size_t>(blockSize, 64))
{}

// Reads more of the source behind the bytes kept; false (and the end of the
// source noted) when nothing came.
bool LineBlockReader::fill()
{
    const std::size_t kept = end_ - begin_;
    // Room for a block and a line carried over; a line longer than a block
    // doubles the buffer, so that it is copied a few times only.
    const std::size_t wanted = std::max(kept + blockSize_, kept > blockSize_ ? 2 * kept : 2 * blockSize_);
    if (capacity_ < kept + blockSize_) {
        auto bigger = std::make_unique_for_overwrite<char[]>(wanted);
        if (kept != 0)
            std::memcpy(bigger.get(), buffer_.get() + begin_, kept);
        buffer_ = std::move(bigger);
        capacity_ = wanted;
    } else if (begin_ != 0 && kept != 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, kept);
    }
    begin_ = 0;
    end_ = kept;
    const std::size_t got = source_.read(buffer_.get() + end_, capacity_ - end_);
    if (got == 0) {
        eof_ = true;
        return false;
    }
    end_ += got;
    return true;
}

void LineBlockReader::keepBlock(BlockBuffer& spare)
{
    const std::size_t kept = end_ - begin_;
    if (spare.capacity < kept + blockSize_) {
        const std::size_t wanted = std::max(kept + blockSize_, kept > blockSize_ ? 2 * kept : 2 * blockSize_);
        spare.bytes = std::make_unique_for_overwrite<char[]>(wanted);
        spare.capacity = wanted;
    }
    if (kept != 0)
        std::memcpy(spare.bytes.get(), buffer_.get() + begin_, kept);
    std::swap(buffer_, spare.bytes);
    std::swap(capacity_, spare.capacity);
    begin_ = 0;
    end_ = kept;
}

bool LineBlockReader::next(std::string_view& block)
{
    while (!tooLong_) {
        std::size_t available = end_ - begin_;
        if (!started_ && (available >= utf8Mark.size() || eof_)) {
            started_ = true;
            if (std::string_view(buffer_.get() + begin_, available).starts_with(utf8Mark)) {
                consume(utf8Mark.size());
                available -= utf8Mark.size();
            }
        }
        if (started_ && available != 0) {
            const char* text = buffer_.get() + begin_;
            // Only the bytes read since the last look can hold the first line end of a long line.
            std::size_t cut = pastLastLineEnd(text + noLineEnd_, available - noLineEnd_, eof_);
            if (cut != std::string_view::npos)
                cut += noLineEnd_;
            else
                noLineEnd_ = available - 1;  // a CR at the end may end a line once more bytes show
            if (cut == std::string_view::npos && eof_)
                cut = available;  // the last line, without a line end
            // Hand out a full block, or what is left at the end of the source.
            if (cut != std::string_view::npos && (eof_ || available >= blockSize_)) {
                // Only a block longer than the limit can hold a line longer than it.
                if (cut > lineLimit_) {
                    const std::size_t longLine = startOfLineLongerThan(text, cut, lineLimit_);
                    if (longLine != std::string_view::npos) {
                        tooLong_ = true;
                        cut = longLine;
                        if (cut == 0)
                            return false;
                    }
                }
                block = std::string_view(text, cut);
                consume(cut);
                return true;
            }
            if (cut == std::string_view::npos && available > lineLimit_) {
                tooLong_ = true;
                return false;
            }
        }
        if (eof_)
            return false;
        fill();
    }
    return false;
}

std::uint64_t LineBlockReader::skipLongLine()
{
    if (!tooLong_)
        return 0;
    tooLong_ = false;
    std::uint64_t length = 0;
    for (;;) {
        const char* text = buffer_.get() + begin_;
        const std::size_t available = end_ - begin_;
        const std::size_t end = firstLineEnd(text, available);
        length += end;
        consume(end);
        if (end < available) {
            const bool cr = text[end] == '\r';
            consume(1);
            // A CR LF pair is one line end, also where a read parts it.
            if (cr && begin_ == end_ && !eof_)
                fill();
            if (cr && begin_ < end_ && buffer_[begin_] == '\n')
                consume(1);
            break;
        }
        // The line ends with the source.
        if (eof_ || !fill())
            break;
    }
    // The buffer grew to hold the line; the lines after it take no more than usual.
    const std::size_t kept = end_ - begin_;
    if (capacity_ > 4 * blockSize_ && kept <= blockSize_) {
        auto smaller = std::make_unique_for_overwrite<char[]>(2 * blockSize_);
        if (kept != 0)
            std::memcpy(smaller.get(), buffer_.get() + begin_, kept);
        buffer_ = std::move(smaller);
        capacity_ = 2 * blockSize_;
        begin_ = 0;
        end_ = kept;
    }
    return length;
}

LineCursor::LineCursor(std::string_view block) noexcept
    : rest_(block), mayHoldCr_(std::memchr(block.data(), '\r', block.size()) != nullptr)
{}

bool LineCursor::next(Line& line) noexcept
{
    if (rest_.empty())
        return false;
    const char* start = rest_.data();
    const std::size_t n = rest_.size();
    const void* lf = std::memchr(start, '\n', n);
    std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) : n;
    // A CR before the LF is part of the line end; a CR anywhere else ends a line of its own.
    const std::size_t crSearch = end > 0 && lf && start[end - 1] == '\r' ? end - 1 : end;
    if (const void* cr = mayHoldCr_ ? std::memchr(start, '\r', crSearch) : nullptr) {
        const auto at = static_cast<std::size_t>(static_cast<const char*>(cr) - start);
        line = {std::string_view(start, at), true};
        rest_.remove_prefix(at + 1);
        return true;
    }
    if (!lf) {
        line = {rest_, false};
        rest_ = {};
        return true;
    }
    const std::size_t textEnd = crSearch;
    line = {std::string_view(start, textEnd), true};
    rest_.remove_prefix(end + 1);
    return true;
}

}  // namespace korvane
