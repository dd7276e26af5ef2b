#pragma once

#include <string>
#include <string_view>

namespace korvane {

// Whether a name holds a byte that would act on the line showing it: a
// control character (a line end, a tab, an escape) or DEL.
inline bool holdsControlCharacters(std::string_view name) noexcept
{
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f')
            return true;
    return false;
}

// A file name as a log line quotes it: 'name'. A name holding control
// characters is written as a shell's $'...' with each of them escaped (\n,
// \r, \t or \xHH, and \\ and \' besides), so that it stays on its line and
// cannot pass for a line of its own. The one way the program quotes a file
// name in a message.
inline std::string quotedName(std::string_view name)
{
    if (!holdsControlCharacters(name))
        return "'" + std::string(name) + "'";
    constexpr std::string_view hex = "0123456789ABCDEF";
    std::string text = "$'";
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n')
            text += "\\n";
        else if (c == '\r')
            text += "\\r";
        else if (c == '\t')
            text += "\\t";
        else if (c == '\\' || c == '\'')
            text.append(1, '\\').append(1, c);
        else if (byte < 0x20 || byte == 0x7f)
            text.append("\\x").append(1, hex[byte >> 4]).append(1, hex[byte & 0xF]);
        else
            text += c;
    }
    return text + "'";
}

// A file name where a line names it without quotes (before a message, or
// after "Reading file"): as it is, or as quotedName writes it when it holds
// control characters.
inline std::string shownName(std::string_view name)
{
    return holdsControlCharacters(name) ? quotedName(name) : std::string(name);
}

}  // namespace korvane
