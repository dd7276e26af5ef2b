#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace korvane {

// A quoted field may hold line ends: its line is read together with the
// lines that close the quote, within these bounds. A quote left open longer
// is no field that holds line ends but a stray quote, and never swallows the
// lines after it.
inline constexpr std::size_t maxQuotedFieldLines = 8;     // the line and the lines it takes in
inline constexpr std::size_t maxQuotedFieldBytes = 8192;  // of the joined line

// Whether a quoted field of `line` runs past its end: by the splitter's
// rules (a field that begins with a double quote, after padding, runs to the
// closing quote; "" inside it is one quote), the last field opens a quote
// that the line does not close.
bool quoteRunsPastEnd(std::string_view line, char delimiter) noexcept;

// A quick look first: only a line with an odd number of double quotes can
// leave one open (a stray quote inside an unquoted field aside).
inline bool mayRunPastEnd(std::string_view line, char delimiter) noexcept
{
    return std::count(line.begin(), line.end(), '"') % 2 == 1 && quoteRunsPastEnd(line, delimiter);
}

}  // namespace korvane
