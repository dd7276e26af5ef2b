#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// The encodings a logger file may be written in. Everything after decoding
// is UTF-8.
enum class TextEncoding {
    utf8,     // UTF-8 (or plain ASCII) without a byte-order mark
    utf8Bom,  // UTF-8 after the byte-order mark EF BB BF
    latin1,   // single bytes: Latin-1, with 0x80-0x9F read as Windows-1252 (the euro sign, dashes, quotes)
    utf16le,  // UTF-16, little end first (byte-order mark FF FE, or none)
    utf16be,  // UTF-16, big end first (byte-order mark FE FF, or none)
};

// The name used in layout text and options: utf-8, utf-8-bom, latin1, utf-16le, utf-16be.
std::string_view encodingName(TextEncoding encoding) noexcept;

// The encoding a name stands for, any case: the names above, and utf8,
// windows-1252, cp1252, iso-8859-1, latin-1, utf-16 (little end first unless a
// byte-order mark says otherwise). Nothing for any other name.
std::optional<TextEncoding> encodingFromName(std::string_view name) noexcept;

// The length of the byte-order mark at the start of `bytes` for `encoding`
// (0 when there is none).
std::size_t byteOrderMarkLength(std::string_view bytes, TextEncoding encoding) noexcept;

// What the first bytes of a file say about its encoding.
struct EncodingGuess {
    TextEncoding encoding = TextEncoding::utf8;
    // The sample holds NUL bytes outside any UTF-16 pattern: not text.
    bool binary = false;
};

// Decides the encoding from the first bytes of a file: a byte-order mark; else
// UTF-16 when the zero bytes fall on every other position; else UTF-8 when the
// sample is valid UTF-8 (a sequence cut by the end of a sample that is not the
// whole file counts as valid); else Latin-1.
EncodingGuess guessEncoding(std::string_view head, bool headIsWholeFile) noexcept;

// Whether `bytes` is valid UTF-8; with `mayBeCut`, a sequence cut at the end counts as valid.
bool isValidUtf8(std::string_view bytes, bool mayBeCut) noexcept;

// Turns the bytes of a file into UTF-8, block by block: a block may end
// anywhere, inside a UTF-16 code unit or between the halves of a surrogate
// pair; the rest is kept for the next block. A byte-order mark at the start of
// the first block is dropped. Invalid UTF-16 (a lone surrogate) becomes
// U+FFFD. UTF-8 passes through unchanged (invalid bytes included).
class TextDecoder {
public:
    explicit TextDecoder(TextEncoding encoding) noexcept : encoding_(encoding) {}

    // Appends the UTF-8 text of `block` to `out`.
    void decode(std::string_view block, std::string& out);
    // Appends what a cut final code unit leaves (U+FFFD) and resets the decoder.
    void finish(std::string& out);

    TextEncoding encoding() const noexcept { return encoding_; }

private:
    void decodeUtf16(std::string_view block, std::string& out);
    void decodeLatin1(std::string_view block, std::string& out);
    void unit(std::uint16_t unit, std::string& out);

    TextEncoding encoding_;
    bool started_ = false;  // the first block (and its byte-order mark) is behind
    std::string bomBytes_;  // the first bytes while a byte-order mark may still be forming
    bool oddByte_ = false;  // a UTF-16 code unit was cut after its first byte
    unsigned char firstByte_ = 0;
    std::uint16_t highSurrogate_ = 0;  // a surrogate pair's first half, waiting for its second
};

// Appends the UTF-8 form of a code point.
void appendUtf8(char32_t codePoint, std::string& out);

}  // namespace korvane
