#include "input/records/field_splitter.h"

#include <cstring>

namespace korvane {

namespace {

// The first `c` in [from, end), or `end`. Fields are mostly short, so the
// first bytes are looked at one by one before the library search takes over.
const char* find(const char* from, const char* end, char c) noexcept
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
const char* closingQuote(const char* p, const char* end) noexcept
{
    for (;;) {
        p = find(p, end, '"');
        if (p == end || p + 1 == end || p[1] != '"')
            return p;
        p += 2;
    }
}

void store(std::span<std::string_view> fields, std::size_t index, const char* from, const char* to) noexcept
{
    if (index < fields.size())
        fields[index] = std::string_view(from, static_cast<std::size_t>(to - from));
}

std::size_t splitOnWhiteSpace(const char* p, const char* end, std::span<std::string_view> fields) noexcept
{
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t count = 0;
    while (p < end && isBlank(*p))
        ++p;
    while (p < end) {
        if (*p == '"') {
            const char* close = closingQuote(p + 1, end);
            store(fields, count, p + 1, close);
            p = close == end ? end : close + 1;
            while (p < end && !isBlank(*p))
                ++p;
        } else {
            const char* from = p;
            while (p < end && !isBlank(*p))
                ++p;
            store(fields, count, from, p);
        }
        ++count;
        while (p < end && isBlank(*p))
            ++p;
    }
    return count;
}

}  // namespace

std::size_t splitFields(std::string_view line, char delimiter, std::span<std::string_view> fields) noexcept
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    const char* p = line.data();
    const char* end = p + line.size();
    if (delimiter == whitespaceDelimiter)
        return splitOnWhiteSpace(p, end, fields);
    if (p == end)
        return 0;

    const bool tabPads = delimiter != '\t';
    auto isPadding = [tabPads](char c) { return c == ' ' || (tabPads && c == '\t'); };
    std::size_t count = 0;
    for (;;) {
        while (p < end && isPadding(*p) && *p != delimiter)
            ++p;
        const char* next;
        if (p < end && *p == '"') {
            const char* close = closingQuote(p + 1, end);
            store(fields, count, p + 1, close);
            next = find(close == end ? end : close + 1, end, delimiter);
        } else {
            next = find(p, end, delimiter);
            const char* last = next;
            while (last > p && isPadding(last[-1]))
                --last;
            store(fields, count, p, last);
        }
        ++count;
        if (next == end)
            return count;
        p = next + 1;
    }
}

std::optional<std::string_view> textAfterField(std::string_view line, std::string_view field, char delimiter) noexcept
{
    const char* p = field.data() + field.size();
    const char* end = line.data() + line.size();
    if (delimiter == whitespaceDelimiter) {
        // Past a closing quote and the rest of the field, to the white space after it.
        while (p < end && *p != ' ' && *p != '\t')
            ++p;
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
        if (p == end)
            return std::nullopt;
        return std::string_view(p, static_cast<std::size_t>(end - p));
    }
    p = find(p, end, delimiter);
    if (p == end)
        return std::nullopt;
    ++p;
    return std::string_view(p, static_cast<std::size_t>(end - p));
}

std::string unquoteField(std::string_view field)
{
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        text.push_back(field[i]);
        if (field[i] == '"' && i + 1 < field.size() && field[i + 1] == '"')
            ++i;
    }
    return text;
}

}  // namespace korvane
