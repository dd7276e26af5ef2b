#include "ops/fill_blanks.h"

#include <string>

#include "output/value_format.h"

namespace korvane {
namespace {

// Fills the absent entries of column `col` from the row before; returns the
// number of entries written.
std::size_t fillColumnBlanks(TimeSeriesTable& table, std::size_t col)
{
    std::size_t replaced = 0;
    const DataRow* previous = nullptr;
    for (DataRow& row : table) {
        bool empty = col >= row.size() || !row.present(col);
        if (previous != nullptr && empty && col < row.size()) {
            bool carried = col < previous->size() && previous->present(col);
            row.set(col, carried ? previous->value(col) : absentValue);
            ++replaced;
        }
        previous = &row;
    }
    return replaced;
}

}  // namespace

bool fillBlanks(TimeSeriesTable& table, MessageLog& log)
{
    if (table.labels.empty() || table.empty())
        return false;
    std::size_t replaced = 0;
    for (std::size_t col = 0; col < table.labels.size(); ++col)
        replaced += fillColumnBlanks(table, col);
    log.append(Severity::info, " -> Filling empty data: " + std::to_string(replaced) + " replacements");
    return true;
}

}  // namespace korvane
