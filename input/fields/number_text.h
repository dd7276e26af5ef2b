#pragma once

#include <cstdint>

namespace korvane {

// Reads the longest decimal number at the front of [p, end) the way the C
// library's text-to-double conversion does in the "C" locale: leading white
// space, an optional sign, digits with an optional decimal point, an optional
// exponent. Text without such a number gives 0; a number too large for a
// double gives plus or minus infinity, one too small gives a zero. Never
// depends on the process locale and never reads past `end`.
double leadingNumberInFull(const char* p, const char* end) noexcept;

// The common short form at the front of [p, end): an optional minus and 1 to
// 15 digits with an optional decimal mark (a point unless `mark` says
// otherwise), without looking at what follows. One division by an exact
// power of ten gives the correctly rounded value. False for anything else;
// `stop` is then left alone.
inline bool shortNumber(const char* p, const char* end, double& value, const char*& stop, char mark = '.') noexcept
{
    static constexpr double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* q = p;
    const bool negative = q < end && *q == '-';
    q += negative;
    std::uint64_t mantissa = 0;
    int digits = 0;
    while (q < end && static_cast<unsigned>(*q - '0') < 10u) {
        mantissa = mantissa * 10 + static_cast<unsigned>(*q - '0');
        ++digits;
        ++q;
    }
    int fraction = 0;
    if (q < end && *q == mark) {
        ++q;
        while (q < end && static_cast<unsigned>(*q - '0') < 10u) {
            mantissa = mantissa * 10 + static_cast<unsigned>(*q - '0');
            ++fraction;
            ++q;
        }
    }
    digits += fraction;
    if (digits == 0 || digits > 15)
        return false;
    stop = q;
    const double magnitude = static_cast<double>(mantissa) / powersOfTen[fraction];
    value = negative ? -magnitude : magnitude;
    return true;
}

// The same as leadingNumberInFull, with the common short form read inline.
// `stop` tells where reading stopped: just past the number when the quick
// path read it, `p` itself otherwise.
inline double leadingNumber(const char* p, const char* end, const char*& stop) noexcept
{
    // Anything but the short form (white space, plus sign, exponent, longer
    // numbers, no number) is read in full.
    double value = 0;
    const char* q = p;
    if (shortNumber(p, end, value, q) &&
        (q == end || !(static_cast<unsigned>(*q - '0') < 10u || *q == '.' || *q == 'e' || *q == 'E'))) {
        stop = q;
        return value;
    }
    stop = p;
    return leadingNumberInFull(p, end);
}

// Where the decimal number at the front of [p, end) ends (its sign, digits,
// decimal point and exponent); `p` when there is none.
const char* endOfNumber(const char* p, const char* end) noexcept;

// The same as leadingNumberInFull.
inline double leadingNumber(const char* p, const char* end) noexcept
{
    const char* stop = p;
    return leadingNumber(p, end, stop);
}

}  // namespace korvane
