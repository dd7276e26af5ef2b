#pragma once

namespace korvane {

// Reads the longest decimal number at the front of [p, end) the way the C
// library's text-to-double conversion does in the "C" locale: leading white
// space, an optional sign, digits with an optional decimal point, an optional
// exponent. Text without such a number gives 0; a number too large for a
// double gives plus or minus infinity, one too small gives a zero. Never
// depends on the process locale and never reads past `end`.
double leadingNumber(const char* p, const char* end) noexcept;

} // namespace korvane
