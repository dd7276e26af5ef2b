#include "input/fields/number_text.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>

#include "core/text.h"

namespace korvane {

namespace {

bool isSpace(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// For a number that from_chars found out of range: whether its magnitude is
// above one (overflow) rather than below (underflow). [p, last) is the number
// without its sign.
bool overflows(const char* p, const char* last) noexcept
{
    while (p < last && *p == '0')
        ++p;
    long magnitude = 0;
    while (p < last && isDigit(*p)) {
        ++magnitude;
        ++p;
    }
    if (p < last && *p == '.') {
        ++p;
        if (magnitude == 0) {
            while (p < last && *p == '0') {
                --magnitude;
                ++p;
            }
        }
        while (p < last && isDigit(*p))
            ++p;
    }
    long exponent = 0;
    if (p < last && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negative = p < last && *p == '-';
        if (p < last && (*p == '-' || *p == '+'))
            ++p;
        while (p < last && isDigit(*p)) {
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (*p - '0');
            ++p;
        }
        if (negative)
            exponent = -exponent;
    }
    return magnitude + exponent > 0;
}

// Powers of ten that a double holds exactly.
constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common short form "digits[.digits]" without an exponent: when the
// digits fit a double exactly, one division by an exact power of ten gives
// the correctly rounded value, the same as the full conversion. Nothing for
// any other form.
std::optional<double> plainDecimal(const char* p, const char* end) noexcept
{
    std::uint64_t mantissa = 0;
    int digits = 0;
    while (p < end && isDigit(*p) && digits < 19) {
        mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
        ++digits;
        ++p;
    }
    int fraction = 0;
    if (p < end && *p == '.') {
        ++p;
        while (p < end && isDigit(*p) && digits < 19) {
            mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
            ++digits;
            ++fraction;
            ++p;
        }
    }
    if (p < end && (isDigit(*p) || *p == 'e' || *p == 'E' || *p == '.'))
        return std::nullopt;
    if (mantissa > (std::uint64_t{1} << 53) || fraction > 22)
        return std::nullopt;
    return static_cast<double>(mantissa) / exactPowersOfTen[fraction];
}

}  // namespace

double leadingNumberInFull(const char* p, const char* end) noexcept
{
    while (p < end && isSpace(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    // Only a digit or a point before a digit starts a number (no "inf", "nan" or hex).
    if (p >= end || !(isDigit(*p) || (*p == '.' && p + 1 < end && isDigit(p[1]))))
        return 0.0;
    if (std::optional<double> quick = plainDecimal(p, end))
        return negative ? -*quick : *quick;
    double value = 0.0;
    auto [last, ec] = std::from_chars(p, end, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range)
        value = overflows(p, last) ? std::numeric_limits<double>::infinity() : 0.0;
    else if (ec != std::errc{})
        return 0.0;
    return negative ? -value : value;
}

const char* endOfNumber(const char* p, const char* end) noexcept
{
    const char* start = p;
    if (p < end && (*p == '-' || *p == '+'))
        ++p;
    const char* digits = p;
    while (p < end && isDigit(*p))
        ++p;
    if (p < end && *p == '.') {
        ++p;
        while (p < end && isDigit(*p))
            ++p;
    }
    if (p == digits || (p == digits + 1 && *digits == '.'))
        return start;
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char* exponent = p + 1;
        if (exponent < end && (*exponent == '-' || *exponent == '+'))
            ++exponent;
        if (exponent < end && isDigit(*exponent)) {
            p = exponent;
            while (p < end && isDigit(*p))
                ++p;
        }
    }
    return p;
}

}  // namespace korvane
