#include "ops/preview.h"

#include <algorithm>
#include <string>

#include "core/value_format.h"

namespace korvane {
namespace {

constexpr std::size_t previewColumns = 7;
constexpr std::size_t previewRows = 10;

// Removes every trailing comma and space.
void trimTrailing(std::string& line)
{
    // A line of nothing but separators gives npos and is emptied; "A, , " becomes "A", so blank
    // labels at the end vanish.
    auto end = line.find_last_not_of(", ");
    line.erase(end == std::string::npos ? 0 : end + 1);
}

std::string valueLine(const DataRow& row, std::size_t columns)
{
    std::string line;
    char text[maxValueText];
    for (std::size_t col = 0; col < columns; ++col) {
        // Absent entries and short rows print absentValue, which keeps later values under their
        // labels.
        double v = col < row.size() && row.present(col) ? row.value(col) : absentValue;
        line.append(text, formatValue(v, text));
        line += ", ";
    }
    trimTrailing(line);
    return line;
}

}  // namespace

void previewData(const TimeSeriesTable& table, MessageLog& log)
{
    std::size_t columns = std::min(table.labels.size(), previewColumns);
    std::string header;
    for (std::size_t col = 0; col < columns; ++col)
        header += table.labels[col] + ", ";
    trimTrailing(header);
    log.append(Severity::info, header);
    std::size_t shown = 0;
    for (auto it = table.begin(); it != table.end() && shown < previewRows; ++it, ++shown)
        log.append(Severity::info, valueLine(*it, columns));
}

}  // namespace korvane
