/*
 * Words the question asked before a table is dropped.
 */
#include "ui/table_save_state.h"

namespace korvane {

namespace {

// 333000 as "333,000".
std::string grouped(std::size_t n)
{
    std::string digits = std::to_string(n);
    // The index is signed, so a two-digit count starts at -1 and gets no comma.
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), 1, ',');
    return digits;
}

}  // namespace

std::string discardQuestion(std::size_t rows)
{
    return "Discard the table of " + grouped(rows) + (rows == 1 ? " row?" : " rows?");
}

}  // namespace korvane
