#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace korvane {

// The mark a file writes between the groups of three digits of a number's
// whole part (1,234.5 or 1.234,5), if any. It is never the decimal mark.
enum class DigitGroup : std::uint8_t {
    none,        // digits are not grouped
    comma,       // 1,234.5
    point,       // 1.234,5
    space,       // 1 234,5: a space, a no-break space or a thin space
    apostrophe,  // 1'234.5
};

// The name of a group mark as layout text and options write it: none , . space '
inline std::string_view digitGroupName(DigitGroup group) noexcept
{
    switch (group) {
    case DigitGroup::none:
        break;
    case DigitGroup::comma:
        return ",";
    case DigitGroup::point:
        return ".";
    case DigitGroup::space:
        return "space";
    case DigitGroup::apostrophe:
        return "'";
    }
    return "none";
}

inline std::optional<DigitGroup> digitGroupFromName(std::string_view name) noexcept
{
    for (DigitGroup group :
         {DigitGroup::none, DigitGroup::comma, DigitGroup::point, DigitGroup::space, DigitGroup::apostrophe})
        if (name == digitGroupName(group))
            return group;
    return std::nullopt;
}

// The one character of a group mark of one character (',' '.' '\''), or '\0'.
inline char digitGroupChar(DigitGroup group) noexcept
{
    switch (group) {
    case DigitGroup::comma:
        return ',';
    case DigitGroup::point:
        return '.';
    case DigitGroup::apostrophe:
        return '\'';
    case DigitGroup::none:
    case DigitGroup::space:
        break;
    }
    return '\0';
}

// The group mark that a decimal mark of the other kind leaves: the comma
// under a decimal point, the point under a decimal comma.
inline DigitGroup otherMarkAsGroup(char decimalMark) noexcept
{
    return decimalMark == ',' ? DigitGroup::point : DigitGroup::comma;
}

}  // namespace korvane
