#include "output/value_format.h"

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
    double lo = std::fma(x, 100.0, -hi);  // hi + lo is x * 100 exactly
    double whole = std::floor(hi);
    double aboveHalf = (hi - whole) - 0.5;  // exact for these magnitudes
    auto n = static_cast<std::uint64_t>(whole);
    if (aboveHalf > 0 || (aboveHalf == 0 && lo > 0))
        return n + 1;
    if (aboveHalf == 0 && lo == 0)
        return n + (n & 1);  // an exact tie
    return n;
}

// Copies `len` characters to `out`, left-padded with spaces to the field width.
std::size_t padded(const char* text, std::size_t len, char* out) noexcept
{
    std::size_t pad = len < fieldWidth ? fieldWidth - len : 0;
    std::memset(out, ' ', pad);
    std::memcpy(out + pad, text, len);
    return pad + len;
}

// Writes sign, integer part and two decimals of a value below fastLimit.
std::size_t formatFast(double v, char* out) noexcept
{
    std::uint64_t n = hundredthsOf(std::fabs(v));
    char digits[24];
    char* p = digits + sizeof digits;
    *--p = static_cast<char>('0' + n % 10);
    *--p = static_cast<char>('0' + n / 10 % 10);
    *--p = '.';
    std::uint64_t whole = n / 100;
    do {
        *--p = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (std::signbit(v))
        *--p = '-';
    return padded(p, static_cast<std::size_t>(digits + sizeof digits - p), out);
}

// Large and non-finite values: the library's correctly rounded conversion.
std::size_t formatSlow(double v, char* out) noexcept
{
    char digits[maxValueText];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, 2);
    return padded(digits, ec == std::errc{} ? static_cast<std::size_t>(end - digits) : 0, out);
}

} // namespace

std::size_t formatValue(double v, char* out) noexcept
{
    if (std::fabs(v) < fastLimit)
        return formatFast(v, out);
    return formatSlow(v, out);
}

std::string formatValue(double v)
{
    char buf[maxValueText];
    return std::string(buf, formatValue(v, buf));
}

} // namespace korvane
