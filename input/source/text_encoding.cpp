#include "input/source/text_encoding.h"

#include <algorithm>
#include <array>

#include "core/text.h"

namespace korvane {

using namespace std::string_view_literals;

namespace {

// Windows-1252 at 0x80-0x9F; the five codes it leaves open stay the C1 controls of Latin-1.
constexpr std::array<char16_t, 32> windows1252High{0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char32_t replacement = 0xFFFD;

bool sameName(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != b[i])
            return false;
    return true;
}

bool startsWith(std::string_view bytes, std::string_view prefix) noexcept
{
    return bytes.substr(0, prefix.size()) == prefix;
}

constexpr std::string_view utf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view utf16leBom = "\xFF\xFE";
constexpr std::string_view utf16beBom = "\xFE\xFF";

}  // namespace

std::string_view encodingName(TextEncoding encoding) noexcept
{
    switch (encoding) {
    case TextEncoding::utf8:
        return "utf-8";
    case TextEncoding::utf8Bom:
        return "utf-8-bom";
    case TextEncoding::latin1:
        return "latin1";
    case TextEncoding::utf16le:
        return "utf-16le";
    case TextEncoding::utf16be:
        return "utf-16be";
    }
    return "utf-8";
}

std::optional<TextEncoding> encodingFromName(std::string_view name) noexcept
{
    for (std::string_view n : {"utf-8"sv, "utf8"sv})
        if (sameName(name, n))
            return TextEncoding::utf8;
    for (std::string_view n : {"utf-8-bom"sv, "utf8-bom"sv})
        if (sameName(name, n))
            return TextEncoding::utf8Bom;
    for (std::string_view n : {"latin1"sv, "latin-1"sv, "iso-8859-1"sv, "windows-1252"sv, "cp1252"sv})
        if (sameName(name, n))
            return TextEncoding::latin1;
    for (std::string_view n : {"utf-16le"sv, "utf16le"sv, "utf-16"sv, "utf16"sv})
        if (sameName(name, n))
            return TextEncoding::utf16le;
    for (std::string_view n : {"utf-16be"sv, "utf16be"sv})
        if (sameName(name, n))
            return TextEncoding::utf16be;
    return std::nullopt;
}

std::size_t byteOrderMarkLength(std::string_view bytes, TextEncoding encoding) noexcept
{
    switch (encoding) {
    case TextEncoding::utf8:
    case TextEncoding::utf8Bom:
        return startsWith(bytes, utf8Bom) ? utf8Bom.size() : 0;
    case TextEncoding::utf16le:
        return startsWith(bytes, utf16leBom) ? utf16leBom.size() : 0;
    case TextEncoding::utf16be:
        return startsWith(bytes, utf16beBom) ? utf16beBom.size() : 0;
    case TextEncoding::latin1:
        return 0;
    }
    return 0;
}

bool isValidUtf8(std::string_view bytes, bool mayBeCut) noexcept
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;  // no overlong forms
            if (c == 0xED)
                high = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            if (c == 0xF4)
                high = 0x8F;  // nothing above U+10FFFF
        } else {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k >= n)
                return mayBeCut;
            const unsigned char next = s[i + k];
            const unsigned char from = k == 1 ? low : 0x80;
            const unsigned char to = k == 1 ? high : 0xBF;
            if (next < from || next > to)
                return false;
        }
        i += length;
    }
    return true;
}

EncodingGuess guessEncoding(std::string_view head, bool headIsWholeFile) noexcept
{
    if (startsWith(head, utf8Bom))
        return {TextEncoding::utf8Bom, false};
    if (startsWith(head, utf16leBom))
        return {TextEncoding::utf16le, false};
    if (startsWith(head, utf16beBom))
        return {TextEncoding::utf16be, false};

    // UTF-16 text that is mostly ASCII has a zero in every other byte.
    const std::size_t pairs = std::min<std::size_t>(head.size(), 8192) / 2;
    std::size_t zeroEven = 0;
    std::size_t zeroOdd = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        zeroEven += head[2 * i] == '\0';
        zeroOdd += head[2 * i + 1] == '\0';
    }
    if (pairs >= 2) {
        if (zeroOdd * 10 >= pairs * 4 && zeroEven * 20 < pairs)
            return {TextEncoding::utf16le, false};
        if (zeroEven * 10 >= pairs * 4 && zeroOdd * 20 < pairs)
            return {TextEncoding::utf16be, false};
    }
    std::size_t zeros = 0;
    for (char c : head)
        zeros += c == '\0';
    const bool binary = zeros > 0 && zeros * 100 >= head.size();
    if (isValidUtf8(head, !headIsWholeFile))
        return {TextEncoding::utf8, binary};
    return {TextEncoding::latin1, binary};
}

void appendUtf8(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void TextDecoder::decode(std::string_view block, std::string& out)
{
    if (!started_) {
        // The byte-order mark may arrive over several tiny blocks.
        const std::size_t markLength = encoding_ == TextEncoding::latin1                                       ? 0
                                       : encoding_ == TextEncoding::utf8 || encoding_ == TextEncoding::utf8Bom ? 3
                                                                                                               : 2;
        if (bomBytes_.size() + block.size() < markLength) {
            bomBytes_.append(block);
            return;
        }
        started_ = true;
        std::string first = std::move(bomBytes_);
        bomBytes_.clear();
        first.append(block);
        std::string_view text(first);
        text.remove_prefix(byteOrderMarkLength(text, encoding_));
        decode(text, out);
        return;
    }
    switch (encoding_) {
    case TextEncoding::utf8:
    case TextEncoding::utf8Bom:
        out.append(block);
        break;
    case TextEncoding::latin1:
        decodeLatin1(block, out);
        break;
    case TextEncoding::utf16le:
    case TextEncoding::utf16be:
        decodeUtf16(block, out);
        break;
    }
}

void TextDecoder::finish(std::string& out)
{
    if (!started_ && !bomBytes_.empty()) {
        // A file shorter than a byte-order mark: decode what there is.
        started_ = true;
        std::string rest = std::move(bomBytes_);
        bomBytes_.clear();
        decode(rest, out);
    }
    if (oddByte_ || highSurrogate_ != 0)
        appendUtf8(replacement, out);
    oddByte_ = false;
    highSurrogate_ = 0;
    started_ = false;
}

void TextDecoder::decodeLatin1(std::string_view block, std::string& out)
{
    out.reserve(out.size() + block.size() + block.size() / 8);
    const char* p = block.data();
    const char* end = p + block.size();
    while (p < end) {
        const char* run = p;
        while (p < end && static_cast<unsigned char>(*p) < 0x80)
            ++p;
        out.append(run, p);
        while (p < end && static_cast<unsigned char>(*p) >= 0x80) {
            const auto byte = static_cast<unsigned char>(*p);
            const char32_t c = byte < 0xA0 ? windows1252High[byte - 0x80] : byte;
            appendUtf8(c, out);
            ++p;
        }
    }
}

void TextDecoder::unit(std::uint16_t u, std::string& out)
{
    if (highSurrogate_ != 0) {
        if (u >= 0xDC00 && u <= 0xDFFF) {
            const char32_t c = 0x10000 + ((static_cast<char32_t>(highSurrogate_) - 0xD800) << 10) + (u - 0xDC00);
            highSurrogate_ = 0;
            appendUtf8(c, out);
            return;
        }
        highSurrogate_ = 0;
        appendUtf8(replacement, out);
    }
    if (u >= 0xD800 && u <= 0xDBFF) {
        highSurrogate_ = u;
        return;
    }
    if (u >= 0xDC00 && u <= 0xDFFF) {
        appendUtf8(replacement, out);
        return;
    }
    appendUtf8(u, out);
}

void TextDecoder::decodeUtf16(std::string_view block, std::string& out)
{
    const bool little = encoding_ == TextEncoding::utf16le;
    const auto* p = reinterpret_cast<const unsigned char*>(block.data());
    const auto* end = p + block.size();
    out.reserve(out.size() + block.size() / 2 + 8);
    if (oddByte_ && p < end) {
        const unsigned char second = *p++;
        oddByte_ = false;
        unit(little ? static_cast<std::uint16_t>(firstByte_ | (second << 8))
                    : static_cast<std::uint16_t>((firstByte_ << 8) | second),
             out);
    }
    while (end - p >= 2) {
        const std::uint16_t u =
            little ? static_cast<std::uint16_t>(p[0] | (p[1] << 8)) : static_cast<std::uint16_t>((p[0] << 8) | p[1]);
        p += 2;
        if (u < 0x80 && highSurrogate_ == 0)
            out.push_back(static_cast<char>(u));
        else
            unit(u, out);
    }
    if (p < end) {
        firstByte_ = *p;
        oddByte_ = true;
    }
}

}  // namespace korvane
