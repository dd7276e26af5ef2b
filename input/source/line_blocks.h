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

    // A longer line ends the reading (lineTooLong()): skipping it could take
    // for ever on an endless input.
    void setLineLimit(std::size_t bytes) noexcept { lineLimit_ = bytes; }
    bool lineTooLong() const noexcept { return tooLong_; }
    bool readError() const noexcept { return source_.failed(); }
    // Whether next() is known to return false: the source has ended and
    // every byte of it is handed out, or a line was too long.
    bool exhausted() const noexcept { return tooLong_ || (eof_ && begin_ == end_); }

    // Bytes of the source handed out in blocks so far (a skipped byte-order
    // mark counted).
    std::uint64_t bytesDone() const noexcept { return done_; }

private:
    bool fill();

    ByteStream& source_;
    std::size_t lineLimit_;
    std::size_t blockSize_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t begin_ = 0;  // start of the bytes not yet handed out
    std::size_t end_ = 0;    // end of the bytes read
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
