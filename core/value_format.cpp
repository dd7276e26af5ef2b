#include "core/value_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace korvane {
namespace {

constexpr std::size_t fieldWidth = 5;

// Below this magnitude v * 100 stays far under 2^52, so the rounding below
// works on exact integers.
constexpr double fastLimit = 1e13;

// The integer nearest to the exact value of x * 100 (x >= 0), ties to even,
// which is how printf rounds the exact binary value to two decimals.
std::uint64_t hundredthsOf(double x) noexcept
{
    double hi = x * 100.0;
    auto n = static_cast<std::uint64_t>(hi);                 // the floor, as hi >= 0
    double aboveHalf = (hi - static_cast<double>(n)) - 0.5;  // exact for these magnitudes
    // The product's rounding error is far below this margin, so only values
    // next to a half need the exact product.
    if (std::fabs(aboveHalf) > 1e-3)
        return aboveHalf > 0 ? n + 1 : n;
    double lo = std::fma(x, 100.0, -hi);  // hi + lo is x * 100 exactly
    if (aboveHalf > 0 || (aboveHalf == 0 && lo > 0))
        return n + 1;
    if (aboveHalf == 0 && lo == 0)
        return n + (n & 1);  // an exact tie
    return n;
}

// Writes sign, integer part and two decimals of a value below fastLimit,
// straight into place after the padding.
std::size_t formatFast(double v, char* out) noexcept
{
    std::uint64_t n = hundredthsOf(std::fabs(v));
    std::uint64_t whole = n / 100;
    auto cents = static_cast<unsigned>(n % 100);
    std::size_t wholeDigits = 1;
    for (std::uint64_t limit = 10; whole >= limit && wholeDigits < 19; limit *= 10)
        ++wholeDigits;
    // A value that rounds to zero is written without a sign: -0.001 is 0.00.
    bool negative = std::signbit(v) && n != 0;
    std::size_t len = negative + wholeDigits + 3;
    std::size_t pad = len < fieldWidth ? fieldWidth - len : 0;
    for (std::size_t i = 0; i < pad; ++i)
        out[i] = ' ';
    char* p = out + pad;
    if (negative)
        *p++ = '-';
    char* last = p + wholeDigits - 1;
    do {
        *last-- = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    p += wholeDigits;
    p[0] = '.';
    p[1] = static_cast<char>('0' + cents / 10);
    p[2] = static_cast<char>('0' + cents % 10);
    return pad + len;
}

// Copies `len` characters to `out`, left-padded with spaces to the field width.
std::size_t padded(const char* text, std::size_t len, char* out) noexcept
{
    std::size_t pad = len < fieldWidth ? fieldWidth - len : 0;
    std::memset(out, ' ', pad);
    std::memcpy(out + pad, text, len);
    return pad + len;
}

// Large and non-finite values, and other precisions: the library's correctly
// rounded conversion.
std::size_t formatSlow(double v, int decimals, char* out) noexcept
{
    char digits[maxValueText];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, decimals);
    const std::size_t length = ec == std::errc{} ? static_cast<std::size_t>(end - digits) : 0;
    // A value that rounds to zero is written without a sign.
    if (length > 1 && digits[0] == '-' &&
        std::all_of(digits + 1, digits + length, [](char c) { return c == '0' || c == '.'; }))
        return padded(digits + 1, length - 1, out);
    return padded(digits, length, out);
}

}  // namespace

std::size_t formatValue(double v, char* out) noexcept
{
    if (std::fabs(v) < fastLimit)
        return formatFast(v, out);
    return formatSlow(v, 2, out);
}

std::size_t formatValue(double v, int decimals, char* out) noexcept
{
    if (decimals == 2)
        return formatValue(v, out);
    return formatSlow(v, decimals < 0 ? 0 : decimals > maxDecimals ? maxDecimals : decimals, out);
}

std::string formatValue(double v)
{
    char buf[maxValueText];
    return std::string(buf, formatValue(v, buf));
}

}  // namespace korvane
