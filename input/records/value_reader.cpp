/*
 * Sorts one value field into number, missing or text in a left-to-right scan. classifyValue strips
 * padding and quotes, gathers the digits into an integer mantissa while counting them, and lets
 * whatever follows the number settle the kind. Short numbers are finished with one division;
 * longer ones and those with an exponent go through convert. The helpers share no state and
 * compare plain characters, so the locale plays no part.
 */
#include "input/records/value_reader.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

namespace korvane {

using namespace std::string_view_literals;

namespace {

bool isDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

bool isBlank(char c) noexcept
{
    return c == ' ' || c == '\t';
}

char lower(char c) noexcept
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameWord(std::string_view text, std::string_view word) noexcept
{
    if (text.size() != word.size())
        return false;
    // Only `text` is lowered, so `word` must be given in lower case.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (lower(text[i]) != word[i])
            return false;
    return true;
}

// Words that loggers write where there is no reading. Anything beginning with
// '#' (#N/A, #VALUE!, #-1) and runs of dashes are missing too.
bool isMissingWord(std::string_view text) noexcept
{
    // front() needs a non-empty text; classifyValue returns before this for an empty field.
    if (text.front() == '#')
        return true;
    if (text.find_first_not_of('-') == std::string_view::npos)
        return true;
    for (std::string_view word :
         {"nan"sv, "-nan"sv, "+nan"sv, "n/a"sv, "na"sv, "null"sv, "none"sv, "nil"sv, "missing"sv})
        if (sameWord(text, word))
            return true;
    return false;
}

// Indexed by the count of fraction digits. 1e22 is the last power of ten a double holds exactly.
constexpr std::array<double, 23> exactPowersOfTen{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The full conversion of [begin, end), a number of sign, digits, mark and
// exponent, with the mark read as '.'.
std::optional<double> convert(const char* begin, const char* end, char mark) noexcept
{
    constexpr std::size_t room = 100;
    char buffer[room];
    const auto length = static_cast<std::size_t>(end - begin);
    // The copy is never longer than its source, so this check keeps the writes inside the buffer.
    if (length > room)
        return std::nullopt;
    std::size_t n = 0;
    for (const char* p = begin; p < end; ++p) {
        // std::from_chars rejects a leading '+', though it accepts one in the exponent, as in
        // 1e+5.
        if (*p == '+' && p == begin)
            continue;
        buffer[n++] = *p == mark ? '.' : *p;
    }
    double value = 0.0;
    const auto [last, error] = std::from_chars(buffer, buffer + n, value, std::chars_format::general);
    if (error != std::errc{} || last != buffer + n)
        return std::nullopt;
    return value;
}

}  // namespace

ValueReading classifyValue(std::string_view field, char decimalMark) noexcept
{
    while (!field.empty() && isBlank(field.front()))
        field.remove_prefix(1);
    while (!field.empty() && isBlank(field.back()))
        field.remove_suffix(1);
    // The size check keeps a lone quote from serving as both the opening and the closing one.
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
        field = field.substr(1, field.size() - 2);
        while (!field.empty() && isBlank(field.front()))
            field.remove_prefix(1);
        while (!field.empty() && isBlank(field.back()))
            field.remove_suffix(1);
    }
    ValueReading reading;
    if (field.empty())
        return reading;

    const char* const begin = field.data();
    const char* const end = begin + field.size();
    const char* p = begin;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    std::uint64_t mantissa = 0;
    int digits = 0;
    int fraction = 0;
    while (p < end && isDigit(*p)) {
        // Nineteen digits always fit in 64 bits. Later ones are counted but not added, and a count
        // above 19 sends the number to convert.
        if (digits < 19)
            mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
        ++digits;
        ++p;
    }
    if (p < end && *p == decimalMark) {
        ++p;
        while (p < end && isDigit(*p)) {
            if (digits < 19)
                mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
            ++digits;
            ++fraction;
            ++p;
        }
    }
    // No digit was read: "---" and "n/a" end here as missing, "abc" or a lone point as text.
    if (digits == 0) {
        reading.kind = isMissingWord(field) ? ValueKind::missing : ValueKind::text;
        return reading;
    }
    bool exponent = false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < end && (*q == '+' || *q == '-'))
            ++q;
        // An 'e' without digits after it is not consumed, so "5e" stops at the letter and becomes
        // text.
        if (q < end && isDigit(*q)) {
            while (q < end && isDigit(*q))
                ++q;
            p = q;
            exponent = true;
        }
    }
    const char* const numberEnd = p;

    // What follows the number decides whether it is one.
    if (p < end) {
        const auto next = static_cast<unsigned char>(*p);
        if (*p == '#') {
            reading.kind = ValueKind::missing;  // 1.#QNAN, -1.#IND, 1.#INF
            return reading;
        }
        if (isBlank(*p)) {
            while (p < end && isBlank(*p))
                ++p;
            // A second number after the gap, as in "12 5", makes the field text rather than 12
            // with a unit.
            if (p == end || isDigit(*p) || *p == '-' || *p == '+' || *p == '.' || *p == ',') {
                reading.kind = ValueKind::text;
                return reading;
            }
        } else if (next != '%' && next < 0x80) {
            reading.kind = ValueKind::text;
            return reading;
        }
        // The unit is a view into the caller's field and is valid only as long as that is.
        reading.unit = std::string_view(p, static_cast<std::size_t>(end - p));
    }

    // For example, "12.50" gives mantissa 1250 and fraction 2, and 1250 / 100 is 12.5.
    if (!exponent && digits <= 19 && mantissa <= (std::uint64_t{1} << 53) && fraction <= 22) {
        // Both operands are exact, so the division rounds correctly.
        const double value = static_cast<double>(mantissa) / exactPowersOfTen[static_cast<std::size_t>(fraction)];
        reading.value = negative ? -value : value;
        reading.kind = ValueKind::number;
        return reading;
    }
    // The range starts at the sign, so the result is not negated again.
    const std::optional<double> value = convert(begin, numberEnd, decimalMark);
    if (!value) {
        reading.kind = ValueKind::text;
        // A unit may already have been set above; text carries none.
        reading.unit = {};
        return reading;
    }
    reading.value = *value;
    reading.kind = ValueKind::number;
    return reading;
}

}  // namespace korvane
