#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "input/source/byte_stream.h"

namespace korvane {

// Memory that blocks of lines are read into.
struct BlockBuffer {
    std::unique_ptr<char[]> bytes;
    std::size_t capacity = 0;
};

// Reads a source in blocks of whole lines, so that a block can be split into
// lines, and handed to another thread, without looking at its neighbours.
// LF, CR LF and a lone CR each end a line. A UTF-8 byte-order mark at the
// start of the source is skipped.
class LineBlockReader {
public:
    static constexpr std::size_t defaultBlockSize = std::size_t{1} << 20;

    LineBlockReader(ByteStream& source, std::size_t lineLimit, std::size_t blockSize = defaultBlockSize);

    // The next block of whole lines, valid until the next call: every line
    // with its line end, except that the last line of the source may have
    // none. False at the end of the source, after a read error, or when a
    // line is longer than the line limit.
    bool next(std::string_view& block);

    // Gives the caller the memory that holds the block handed out last, so
    // that the block stays valid after the next call (while another thread
    // parses it, say); the reader goes on in `spare`, grown when it is too
    // small, and moves the bytes not yet handed out there. Once the caller
    // is done with the block, the memory can be given back the same way.
    void keepBlock(BlockBuffer& spare);

    // A longer line stops the reading (lineTooLong()) at its start: reading
    // past it could take for ever on an endless input, so only a caller that
    // knows the source ends reads past it, with skipLongLine().
    bool lineTooLong() const noexcept { return tooLong_; }
    // Reads past the line longer than the limit that the reading stopped at,
    // with its line end, holding no more of it than was read to find it too
    // long; next() then goes on with the line after it. Returns the line's
    // length without its line end (0 when the reading did not stop at a long
    // line).
    std::uint64_t skipLongLine();
    bool readError() const noexcept { return source_.failed(); }
    // Whether next() is known to return false: the source has ended and
    // every byte of it is handed out, or a line was too long.
    bool exhausted() const noexcept { return tooLong_ || (eof_ && begin_ == end_); }

    // Bytes of the source handed out in blocks so far (a skipped byte-order
    // mark counted).
    std::uint64_t bytesDone() const noexcept { return done_; }

private:
    bool fill();
    // Drops the first `n` bytes not yet handed out.
    void consume(std::size_t n) noexcept
    {
        begin_ += n;
        done_ += n;
        noLineEnd_ = 0;
    }

    ByteStream& source_;
    std::size_t lineLimit_;
    std::size_t blockSize_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t begin_ = 0;  // start of the bytes not yet handed out
    std::size_t end_ = 0;    // end of the bytes read
    // Bytes from begin_ on known to hold no line end: a long line that comes
    // in small reads (from a pipe) is looked through once, not once a read.
    std::size_t noLineEnd_ = 0;
    std::uint64_t done_ = 0;
    bool eof_ = false;
    bool started_ = false;
    bool tooLong_ = false;
};

// One line of a block: its text without the line end, and whether it had one.
struct Line {
    std::string_view text;
    bool ended = false;

    // Its length as a text-mode read counts it: a line end counts one.
    std::size_t lengthWithEnd() const noexcept { return text.size() + (ended ? 1 : 0); }
};

// The lines of a block of whole lines, in order.
class LineCursor {
public:
    explicit LineCursor(std::string_view block) noexcept;

    bool next(Line& line) noexcept;
    // The lines not yet given out.
    std::string_view rest() const noexcept { return rest_; }

private:
    std::string_view rest_;
    bool mayHoldCr_;  // a block without a CR is split at its LFs alone
};

}  // namespace korvane
