#include "input/fields/line_filter.h"

#include <array>

namespace korvane {

namespace {

constexpr std::array<std::string_view, 17> markerWords{"AMP",  "CCT",     "NOTE",  "Note",    "note", "CYCLE",
                                                       "RPT",  "ACTIVE",  "READY", "Wrapper", "Date", "BLD",
                                                       "data", "DISPLAY", "DIE",   "ARIA",    "LABEL"};

// Every marker word consists of letters, whose codes are all at least 'A'.
bool mayHoldLetters(std::string_view line) noexcept
{
    unsigned char any = 0;
    for (char c : line)
        any |= static_cast<unsigned char>(static_cast<unsigned char>(c) >= 'A');
    return any != 0;
}

}  // namespace

bool isMarkedLine(std::string_view line) noexcept
{
    if (!mayHoldLetters(line))
        return false;
    for (std::string_view word : markerWords)
        if (line.find(word) != std::string_view::npos)
            return true;
    return false;
}

}  // namespace korvane
