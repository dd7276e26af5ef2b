#include "input/number_text.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace korvane {

namespace {

bool isSpace(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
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

} // namespace

double leadingNumber(const char* p, const char* end) noexcept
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
    double value = 0.0;
    auto [last, ec] = std::from_chars(p, end, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range)
        value = overflows(p, last) ? std::numeric_limits<double>::infinity() : 0.0;
    else if (ec != std::errc{})
        return 0.0;
    return negative ? -value : value;
}

} // namespace korvane
