#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "input/source/byte_stream.h"

namespace korvane {

// One open of a file to read: a path, or "-" for standard input. Pipes,
// FIFOs and devices are read as they come; the file is never opened twice,
// so a writer that writes once is read once, from its start.
class ByteSource : public ByteStream {
public:
    // The path that stands for standard input.
    static constexpr std::string_view standardInput = "-";

    // Opens `path` for reading. On failure, nothing, with the system's
    // reason in `error`.
    static std::optional<ByteSource> open(std::string_view path, std::string& error);

    ByteSource(ByteSource&& other) noexcept;
    ByteSource& operator=(ByteSource&& other) noexcept;
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;
    ~ByteSource() override;

    // Reads up to `n` bytes into `out`; 0 at the end of the file or after a
    // read error (failed() tells which).
    std::size_t read(char* out, std::size_t n) override;

    bool failed() const noexcept override { return !error_.empty(); }
    // The system's reason for the failed read.
    const std::string& errorText() const noexcept override { return error_; }
    // Bytes read so far.
    std::uint64_t bytesRead() const noexcept { return bytesRead_; }

    // The size of a regular file, known when it was opened; nothing for a
    // pipe, FIFO or device.
    std::optional<std::uint64_t> size() const noexcept { return size_; }

    // Up to `n` bytes from the end of a regular file, read without moving
    // the reading position; empty for anything else.
    std::string readTail(std::size_t n) const;

private:
    ByteSource(int fd, bool owned, std::optional<std::uint64_t> size) : fd_(fd), owned_(owned), size_(size) {}

    int fd_ = -1;
    bool owned_ = false;
    std::optional<std::uint64_t> size_;
    std::string error_;
    std::uint64_t bytesRead_ = 0;
};

}  // namespace korvane
