#pragma once

#include <string_view>

namespace korvane {

// Data lines shorter than this (line feed counted) are passed over.
inline constexpr std::size_t shortestDataLine = 15;

// Whether a data line is a note, a logger status line or a repeated header
// rather than a reading: it holds one of the marker words (case-sensitive,
// anywhere in the line, values included). Lines made only of digits and
// punctuation are decided without any search.
bool isMarkedLine(std::string_view line) noexcept;

}  // namespace korvane
