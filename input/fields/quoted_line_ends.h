#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvane {

// A quoted field may hold line ends: its line is read together with the
// lines that close the quote, within these bounds. A quote left open longer
// is no field that holds line ends but a stray quote, and never swallows the
// lines after it.
inline constexpr std::size_t maxQuotedFieldLines = 8;     // the line and the lines it takes in
inline constexpr std::size_t maxQuotedFieldBytes = 8192;  // of the joined line

// Whether a quoted field of `line` runs past its end: by the splitter's
// rules (a field that begins with a double quote, after padding, runs to the
// closing quote; "" inside it is one quote), the last field opens a quote
// that the line does not close.
bool quoteRunsPastEnd(std::string_view line, char delimiter) noexcept;

// Whether a line holds an odd number of double quotes, sixteen or eight bytes at a time.
inline bool oddQuoteCount(std::string_view line) noexcept
{
    const char* p = line.data();
    const char* const end = p + line.size();
    bool parity = false;
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    unsigned mask = 0;
    for (; end - p >= 16; p += 16)
        mask ^= static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), quote)));
    parity = std::popcount(mask) % 2 == 1;
#endif
    constexpr std::uint64_t quotes = 0x2222222222222222ull;
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    std::uint64_t odd = 0;
    for (; end - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        const std::uint64_t v = word ^ quotes;  // a zero byte where a quote stands
        // The high bit of exactly the zero bytes; their number's parity is that of the quotes.
        odd ^= ~(((v & low7) + low7) | v | low7);
    }
    parity ^= std::popcount(odd) % 2 == 1;
    for (; p < end; ++p)
        parity ^= *p == '"';
    return parity;
}

// A quick look first. A line that ends in a quote after anything but a quote,
// padding or a delimiter leaves none open: that quote closes a quoted field
// or stands inside text. Otherwise only a line with an odd number of double
// quotes can leave one open (a stray quote inside an unquoted field aside).
inline bool mayRunPastEnd(std::string_view line, char delimiter) noexcept
{
    if (line.size() >= 2 && line.back() == '"') {
        const char before = line[line.size() - 2];
        if (before != '"' && before != delimiter && before != ' ' && before != '\t')
            return false;
    }
    return oddQuoteCount(line) && quoteRunsPastEnd(line, delimiter);
}

}  // namespace korvane
