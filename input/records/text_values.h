#pragma once

#include <string_view>

#include "input/records/record.h"
#include "input/records/value_reader.h"

namespace korvane {

// Counts a field where a reading stands when it holds text, not a number nor
// a token for no reading, and of those the fields that would read as a
// number with the other decimal mark (a mark the delimiter cannot be).
inline void countIfText(std::string_view field, char decimalMark, char delimiter, Record& record) noexcept
{
    if (classifyValue(field, decimalMark).kind != ValueKind::text)
        return;
    ++record.textValues;
    const char other = decimalMark == '.' ? ',' : '.';
    if (delimiter != other && readValue(field, other))
        ++record.otherMarkValues;
}

}  // namespace korvane
