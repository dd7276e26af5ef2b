#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvane {

// `text` cut to at most `limit` bytes, never in the middle of a UTF-8
// character: message lines are composed in buffers of a fixed size.
inline std::string fitText(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return std::string(text);
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}

}  // namespace korvane
