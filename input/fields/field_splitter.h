#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "input/fields/number_text.h"

namespace korvane {

// The delimiter that stands for runs of white space (whitespace-aligned columns).
inline constexpr char whitespaceDelimiter = ' ';

// Splits one line into its fields, the way a layout's delimiter says.
//
// - `line` is one line; a final LF or CR (line end) is dropped.
// - With a delimiter other than whitespaceDelimiter, every delimiter starts a
//   new field: "a,,b," has four fields, the last one empty. Spaces around a
//   field are padding and are dropped (tabs too, unless the tab is the
//   delimiter).
// - With whitespaceDelimiter, any run of spaces and tabs separates fields;
//   white space at the start or end of the line makes no field.
// - A field that begins with a double quote (after padding) runs to the
//   closing quote; a delimiter inside it is part of it, and "" inside it
//   stands for one quote. The field's view is the text between the quotes,
//   with "" left as it is (unquoteField turns it into one quote; only labels
//   need that). Text between the closing quote and the next delimiter is
//   dropped. A quote never closed runs to the end of the line.
// - An empty line (or one of white space only with whitespaceDelimiter) has no
//   fields.
//
// Stores the first fields.size() fields in `fields` and returns how many
// fields the line has, which may be more. Allocates nothing; the views point
// into `line`.
std::size_t splitFields(std::string_view line, char delimiter, std::span<std::string_view> fields) noexcept;

// Walks the fields of one line one at a time, by the rules of splitFields,
// so that a reader can stop, or read a field as a number where it stands.
class FieldCursor {
public:
    // The fields of `line` (a final LF or CR dropped).
    FieldCursor(std::string_view line, char delimiter) noexcept;
    // The fields of `line` from byte `offset` on, which a field begins at
    // (just past a delimiter): there is at least that field, empty or not.
    FieldCursor(std::string_view line, char delimiter, std::size_t offset) noexcept;

    // Whether a field is left.
    bool more() const noexcept { return more_; }
    // The next field; call only while more().
    std::string_view next() noexcept;
    // Reads the next field as a number when it is nothing but a short plain
    // number in `decimalMark`, and moves past it; otherwise (no field left
    // included) leaves the cursor where it was.
    bool nextShortNumber(double& value, char decimalMark) noexcept;

private:
    void skipBlanks() noexcept;

    const char* p_;
    const char* end_;
    char delimiter_;
    bool more_;
};

// The text of `line` after the field `field` (a view splitFields gave of
// `line`) and the delimiter that ends it; nothing when no field follows.
std::optional<std::string_view> textAfterField(std::string_view line, std::string_view field, char delimiter) noexcept;

// The text of a quoted field with each "" turned into one quote.
std::string unquoteField(std::string_view field);

// The reader's hot path, inline.

namespace field_text {

// The first `c` in [from, end), or `end`. Fields are mostly short, so the
// first bytes are looked at one by one before the library search takes over.
inline const char* find(const char* from, const char* end, char c) noexcept
{
    const char* near = end - from > 16 ? from + 16 : end;
    for (; from < near; ++from)
        if (*from == c)
            return from;
    if (from >= end)
        return end;
    const void* hit = std::memchr(from, c, static_cast<std::size_t>(end - from));
    return hit == nullptr ? end : static_cast<const char*>(hit);
}

// The end of a quoted field's text: the quote that closes it, or `end`.
// `p` is just past the opening quote.
inline const char* closingQuote(const char* p, const char* end) noexcept
{
    for (;;) {
        p = find(p, end, '"');
        if (p == end || p + 1 == end || p[1] != '"')
            return p;
        p += 2;
    }
}

inline bool isBlank(char c) noexcept
{
    return c == ' ' || c == '\t';
}

inline std::string_view dropLineEnd(std::string_view line) noexcept
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

}  // namespace field_text

inline FieldCursor::FieldCursor(std::string_view line, char delimiter) noexcept
    : FieldCursor(field_text::dropLineEnd(line), delimiter, 0)
{
    // An empty line has no field (with white space between fields, a blank one neither).
    more_ = p_ != end_;
    if (delimiter_ == whitespaceDelimiter)
        skipBlanks();
}

inline FieldCursor::FieldCursor(std::string_view line, char delimiter, std::size_t offset) noexcept
    : p_(line.data() + std::min(offset, line.size())), end_(line.data() + line.size()), delimiter_(delimiter),
      more_(offset <= line.size())
{
    if (delimiter_ == whitespaceDelimiter)
        skipBlanks();
}

inline void FieldCursor::skipBlanks() noexcept
{
    while (p_ < end_ && field_text::isBlank(*p_))
        ++p_;
    more_ = p_ < end_;
}

inline std::string_view FieldCursor::next() noexcept
{
    const char* p = p_;
    const char* const end = end_;
    if (delimiter_ == whitespaceDelimiter) {
        std::string_view field;
        if (*p == '"') {
            const char* close = field_text::closingQuote(p + 1, end);
            field = std::string_view(p + 1, static_cast<std::size_t>(close - p - 1));
            p = close == end ? end : close + 1;
            while (p < end && !field_text::isBlank(*p))
                ++p;
        } else {
            const char* from = p;
            while (p < end && !field_text::isBlank(*p))
                ++p;
            field = std::string_view(from, static_cast<std::size_t>(p - from));
        }
        p_ = p;
        skipBlanks();
        return field;
    }
    // Padding is spaces, and tabs unless the tab is the delimiter.
    const char delimiter = delimiter_;
    const bool tabPads = delimiter != '\t';
    auto isPadding = [tabPads](char c) { return c == ' ' || (tabPads && c == '\t'); };
    while (p < end && isPadding(*p) && *p != delimiter)
        ++p;
    std::string_view field;
    const char* next;
    if (p < end && *p == '"') {
        const char* close = field_text::closingQuote(p + 1, end);
        field = std::string_view(p + 1, static_cast<std::size_t>(close - p - 1));
        next = field_text::find(close == end ? end : close + 1, end, delimiter);
    } else {
        next = field_text::find(p, end, delimiter);
        const char* last = next;
        while (last > p && isPadding(last[-1]))
            --last;
        field = std::string_view(p, static_cast<std::size_t>(last - p));
    }
    more_ = next != end;
    p_ = more_ ? next + 1 : end;
    return field;
}

inline bool FieldCursor::nextShortNumber(double& value, char decimalMark) noexcept
{
    // A delimiter that is the decimal mark would be read as a point.
    const char* p = p_;
    if (p == end_ || !((*p >= '0' && *p <= '9') || *p == '-') || delimiter_ == decimalMark)
        return false;
    const char* stop = p;
    if (!shortNumber(p, end_, value, stop, decimalMark))
        return false;
    if (stop == end_) {
        p_ = end_;
        more_ = false;
        return true;
    }
    if (delimiter_ == whitespaceDelimiter) {
        if (*stop != ' ' && *stop != '\t')
            return false;
        p_ = stop;
        skipBlanks();
        return true;
    }
    if (*stop != delimiter_)
        return false;
    p_ = stop + 1;
    return true;
}

}  // namespace korvane
