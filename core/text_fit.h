#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvane {

// `text` cut to at most `limit` bytes, never in the middle of a UTF-8
// character. The one way the program shortens a text to a fixed size.
inline std::string fitText(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return std::string(text);
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}

// The first `count` characters of UTF-8 text (all of it when shorter).
inline std::string firstCharacters(std::string_view text, std::size_t count)
{
    std::size_t characters = 0;
    std::size_t end = 0;
    for (; end < text.size(); ++end) {
        const bool lead = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
        if (lead && characters++ == count)
            break;
    }
    return std::string(text.substr(0, end));
}

}  // namespace korvane
