#pragma once

#include <optional>
#include <string_view>

#include "input/records/number_text.h"

namespace korvane {

// The reading a value field holds, or nothing for an absent one. Padding
// spaces and double quotes around the field are not part of it; an empty
// field and the tokens loggers write for a missing value ("NAN", "N/A",
// "#N/A", "1.#QNAN", "---", ...) are absent; a number followed by a unit
// ("13.1 °C", "56%") is the number; any other text is absent. Never depends
// on the process locale.
std::optional<double> readValue(std::string_view field) noexcept;

// The same, with a field that is nothing but a plain number read inline.
inline std::optional<double> readValueQuickly(std::string_view field) noexcept
{
    const char* p = field.data();
    const char* end = p + field.size();
    if (p != end && ((*p >= '0' && *p <= '9') || *p == '-')) {
        const char* stop = p;
        const double value = leadingNumber(p, end, stop);
        if (stop == end && stop != p)
            return value;
    }
    return readValue(field);
}

// Whether a field holds nothing but padding: an empty field.
bool isBlankField(std::string_view field) noexcept;

}  // namespace korvane
