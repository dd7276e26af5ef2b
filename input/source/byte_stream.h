#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "input/source/text_encoding.h"

namespace korvane {

// Bytes read in order, from a file or from another stream.
class ByteStream {
public:
    virtual ~ByteStream() = default;
    // Reads up to `n` bytes into `out`; 0 at the end or after a read error.
    virtual std::size_t read(char* out, std::size_t n) = 0;
    virtual bool failed() const noexcept = 0;
    // The system's reason for a failed read.
    virtual const std::string& errorText() const noexcept = 0;
};

// Bytes already read (the start of a file, read to decide its layout),
// then the rest of the stream they came from.
class PrefixedStream : public ByteStream {
public:
    PrefixedStream(std::string_view prefix, ByteStream& rest) : prefix_(prefix), rest_(rest) {}

    std::size_t read(char* out, std::size_t n) override;
    bool failed() const noexcept override { return rest_.failed(); }
    const std::string& errorText() const noexcept override { return rest_.errorText(); }

private:
    std::string_view prefix_;
    ByteStream& rest_;
};

// A stream of text in another encoding, read as UTF-8.
class DecodingStream : public ByteStream {
public:
    DecodingStream(ByteStream& raw, TextEncoding encoding) : raw_(raw), decoder_(encoding) {}

    std::size_t read(char* out, std::size_t n) override;
    bool failed() const noexcept override { return raw_.failed(); }
    const std::string& errorText() const noexcept override { return raw_.errorText(); }

private:
    ByteStream& raw_;
    TextDecoder decoder_;
    std::string decoded_;  // decoded text not yet handed out, from `given_` on
    std::size_t given_ = 0;
    bool ended_ = false;
};

}  // namespace korvane
