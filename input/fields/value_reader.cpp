#include "input/fields/value_reader.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

#include "core/text.h"

namespace korvane {

using namespace std::string_view_literals;

namespace {

bool isBlank(char c) noexcept
{
    return c == ' ' || c == '\t';
}

// Words that loggers write where there is no reading. Anything beginning with
// '#' (#N/A, #VALUE!, #-1) and runs of dashes are missing too.
bool isMissingWord(std::string_view text) noexcept
{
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

// The length of a no-break space (U+00A0), a thin space (U+2009) or a
// narrow no-break space (U+202F) at p in UTF-8; 0 for anything else.
std::size_t unicodeSpaceAt(const char* p, const char* end) noexcept
{
    const auto byte = [&](std::ptrdiff_t i) { return p + i < end ? static_cast<unsigned char>(p[i]) : 0u; };
    if (byte(0) == 0xC2 && byte(1) == 0xA0)
        return 2;
    if (byte(0) == 0xE2 && byte(1) == 0x80 && (byte(2) == 0x89 || byte(2) == 0xAF))
        return 3;
    return 0;
}

// The length of white space at p: a space, a tab or one of the spaces above.
std::size_t blankAt(const char* p, const char* end) noexcept
{
    if (p >= end)
        return 0;
    if (isBlank(*p))
        return 1;
    return unicodeSpaceAt(p, end);
}

// The length of the group mark `group` at p; 0 where there is none.
std::size_t groupMarkAt(const char* p, const char* end, DigitGroup group) noexcept
{
    if (p >= end)
        return 0;
    if (group == DigitGroup::space)
        return *p == ' ' ? 1 : unicodeSpaceAt(p, end);
    return *p == digitGroupChar(group) ? 1 : 0;
}

constexpr std::array<double, 23> exactPowersOfTen{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The full conversion of [begin, end), a number of sign, digits, group
// marks, mark and exponent, with the mark read as '.' and the group marks
// dropped.
std::optional<double> convert(const char* begin, const char* end, char mark, DigitGroup group) noexcept
{
    constexpr std::size_t room = 100;
    char buffer[room];
    const auto length = static_cast<std::size_t>(end - begin);
    if (length > room)
        return std::nullopt;
    std::size_t n = 0;
    for (const char* p = begin; p < end; ++p) {
        if (*p == '+' && p == begin)
            continue;
        if (const std::size_t skip = groupMarkAt(p, end, group); skip > 0) {
            p += skip - 1;
            continue;
        }
        buffer[n++] = *p == mark ? '.' : *p;
    }
    double value = 0.0;
    const auto [last, error] = std::from_chars(buffer, buffer + n, value, std::chars_format::general);
    if (error != std::errc{} || last != buffer + n)
        return std::nullopt;
    return value;
}

}  // namespace

ValueReading classifyValue(std::string_view field, char decimalMark, DigitGroup group) noexcept
{
    while (!field.empty() && isBlank(field.front()))
        field.remove_prefix(1);
    while (!field.empty() && isBlank(field.back()))
        field.remove_suffix(1);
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
    auto takeDigit = [&](char c) {
        if (digits < 19)
            mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
        ++digits;
    };
    const char* const wholeStart = p;
    while (p < end && isDigit(*p))
        takeDigit(*p++);
    bool grouped = false;
    if (group != DigitGroup::none && digits > 0) {
        // Groups of exactly three digits after a first group of one to three.
        const bool firstGroupFits = digits <= 3 && *wholeStart != '0';
        for (;;) {
            const std::size_t markLength = groupMarkAt(p, end, group);
            if (markLength == 0 || p + markLength >= end || !isDigit(p[markLength]))
                break;
            const char* q = p + markLength;
            int groupDigits = 0;
            while (q + groupDigits < end && isDigit(q[groupDigits]))
                ++groupDigits;
            if (!firstGroupFits || groupDigits != 3) {
                reading.kind = ValueKind::text;
                return reading;
            }
            for (int i = 0; i < 3; ++i)
                takeDigit(q[i]);
            p = q + 3;
            grouped = true;
        }
    }
    if (p < end && *p == decimalMark) {
        ++p;
        while (p < end && isDigit(*p)) {
            takeDigit(*p++);
            ++fraction;
        }
    }
    if (digits == 0) {
        reading.kind = isMissingWord(field) ? ValueKind::missing : ValueKind::text;
        return reading;
    }
    bool exponent = false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < end && (*q == '+' || *q == '-'))
            ++q;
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
        if (*p == '#') {
            reading.kind = ValueKind::missing;  // 1.#QNAN, -1.#IND, 1.#INF
            return reading;
        }
        const char* const afterNumber = p;
        for (std::size_t blank = blankAt(p, end); blank > 0; blank = blankAt(p, end))
            p += blank;
        if (p != afterNumber) {
            // After white space comes a unit; a digit, sign or mark there makes two numbers, not one.
            if (p < end && (isDigit(*p) || *p == '-' || *p == '+' || *p == '.' || *p == ',')) {
                reading.kind = ValueKind::text;
                return reading;
            }
        } else if (const auto next = static_cast<unsigned char>(*p); next != '%' && next < 0x80) {
            reading.kind = ValueKind::text;
            return reading;
        }
        if (p < end)
            reading.unit = std::string_view(p, static_cast<std::size_t>(end - p));
    }

    if (!exponent && digits <= 19 && mantissa <= (std::uint64_t{1} << 53) && fraction <= 22) {
        // Both operands are exact, so the division rounds correctly.
        const double value = static_cast<double>(mantissa) / exactPowersOfTen[static_cast<std::size_t>(fraction)];
        reading.value = negative ? -value : value;
        reading.kind = ValueKind::number;
        return reading;
    }
    const std::optional<double> value = convert(begin, numberEnd, decimalMark, grouped ? group : DigitGroup::none);
    if (!value) {
        reading.kind = ValueKind::text;
        reading.unit = {};
        return reading;
    }
    reading.value = *value;
    reading.kind = ValueKind::number;
    return reading;
}

bool looksLikeNumber(std::string_view field) noexcept
{
    // Only a digit, or a mark before a digit, after padding, a quote and a sign begins a number.
    std::size_t at = field.find_first_not_of(" \t\"");
    if (at != std::string_view::npos && (field[at] == '-' || field[at] == '+'))
        ++at;
    if (at >= field.size())
        return false;
    const bool digitFirst = isDigit(field[at]) ||
                            ((field[at] == '.' || field[at] == ',') && at + 1 < field.size() && isDigit(field[at + 1]));
    if (!digitFirst)
        return false;
    // A number too large or too small for a double (1e400) is one all the same.
    std::string_view number = field.substr(at);
    while (!number.empty() && (number.back() == ' ' || number.back() == '\t' || number.back() == '"'))
        number.remove_suffix(1);
    if (endOfNumber(number.data(), number.data() + number.size()) == number.data() + number.size())
        return true;
    // The marks it holds say which readings to try.
    const bool comma = number.find(',') != std::string_view::npos;
    const bool point = number.find('.') != std::string_view::npos;
    const bool apostrophe = number.find('\'') != std::string_view::npos;
    bool space = false;
    for (const char* p = number.data(); p < number.data() + number.size() && !space; ++p)
        space = blankAt(p, number.data() + number.size()) > 0;
    const std::pair<DigitGroup, bool> groups[] = {{DigitGroup::none, true},
                                                  {DigitGroup::comma, comma},
                                                  {DigitGroup::point, point},
                                                  {DigitGroup::space, space},
                                                  {DigitGroup::apostrophe, apostrophe}};
    for (char mark : {'.', ','})
        for (const auto& [group, present] : groups) {
            // Without a comma, a decimal comma reads ungrouped digits as a point does.
            const bool differs = mark == '.' || comma || group != DigitGroup::none;
            if (present && differs && digitGroupChar(group) != mark &&
                classifyValue(field, mark, group).kind == ValueKind::number)
                return true;
        }
    return false;
}

bool readsWithOtherMark(std::string_view field, char decimalMark) noexcept
{
    const char other = decimalMark == '.' ? ',' : '.';
    return readValue(field, other) || readValue(field, other, otherMarkAsGroup(other));
}

}  // namespace korvane
