#pragma once

#include <optional>
#include <string_view>

#include "input/fields/digit_group.h"
#include "input/fields/number_text.h"

namespace korvane {

// What one value field holds.
enum class ValueKind {
    missing,  // empty, or a token that loggers write for no reading (NAN, N/A, #N/A, ---, 1.#QNAN ...)
    number,   // a number, possibly followed by a unit (13.1 °C, 56.3 %RH)
    text,     // anything else: a word, an id such as 002C885B, a date
};

struct ValueReading {
    ValueKind kind = ValueKind::missing;
    double value = 0.0;     // the number, when kind is number
    std::string_view unit;  // the text after a number (trimmed), when there is any
};

// Reads one value field. Padding spaces and tabs and surrounding double quotes
// are dropped. A number is an optional sign, digits with an optional
// `decimalMark` ('.' or ',') and fraction (".427", "-.5" and "5." are
// numbers), and an optional exponent (1.5e3). After it may come a unit: after
// white space, text that does not begin with a digit, sign or point; directly
// after the number, only a '%' or a character outside ASCII (°, µ). Letters,
// digits or points directly after a number make the field text ("002C885B",
// "1.2.3"), and "1.#QNAN", "-1.#IND" are missing. The value is correctly
// rounded: the same double as std::from_chars gives for the same digits with
// '.'. A number too large or too small for a double is text. Locale-free;
// allocates nothing for numbers of up to 100 characters.
//
// With a `group` mark, the whole part may be written in groups of three
// digits: 1 to 3 digits (not beginning with 0), then the mark and exactly
// three digits, as often as needed ("1.234.567,5" with a decimal comma and
// the point as the group mark). A group mark anywhere else makes the field
// text ("1.23,5", "0.123,5", "1234.567,5"). A space, a no-break space or a
// thin space before digits is never a unit's start: without the space group
// mark, "1 234,5" is text.
ValueReading classifyValue(std::string_view field, char decimalMark, DigitGroup group = DigitGroup::none) noexcept;

// The reading in one value field: the number (a unit after it is passed
// over), or nothing for a missing value or text.
inline std::optional<double> readValue(std::string_view field, char decimalMark,
                                       DigitGroup group = DigitGroup::none) noexcept
{
    const ValueReading reading = classifyValue(field, decimalMark, group);
    if (reading.kind != ValueKind::number)
        return std::nullopt;
    return reading.value;
}

// Whether a field that is not a number as the file's marks read it would be
// one with some decimal mark and group mark: "1,5" in a file of decimal
// points, "1.234,5" where digits are not grouped. Such a field stood for a
// reading, whatever the column it is in.
bool looksLikeNumber(std::string_view field) noexcept;

// Whether a field reads as a number with the other decimal mark than
// `decimalMark`, the mark itself then grouping digits or not ("1.234,5" or
// "1,5" in a file of decimal points).
bool readsWithOtherMark(std::string_view field, char decimalMark) noexcept;

// The same, with the common field of nothing but a short plain number
// ("-12.5", or "-12,5" with a decimal comma) read inline: the reader's hot
// path. A grouped number never reads there: it stops at its group mark.
inline std::optional<double> readValueQuickly(std::string_view field, char decimalMark,
                                              DigitGroup group = DigitGroup::none) noexcept
{
    const char* p = field.data();
    const char* end = p + field.size();
    if (p != end && ((*p >= '0' && *p <= '9') || *p == '-')) {
        double value = 0;
        const char* stop = p;
        if (shortNumber(p, end, value, stop, decimalMark) && stop == end)
            return value;
    }
    return readValue(field, decimalMark, group);
}

// Whether a field holds nothing but padding.
inline bool isBlankField(std::string_view field) noexcept
{
    for (char c : field)
        if (c != ' ' && c != '\t')
            return false;
    return true;
}

}  // namespace korvane
