#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/time_series_table.h"

namespace korvane {

// How a save lays out its lines.
struct CsvLayoutOptions {
    std::string delimiter;  // empty, or one character
    bool timeDelimiter = true;
    int dateFormat = 1;
};

// The header line and the data lines of a CSV save: which columns, in which
// order, with which delimiter. Lines end in CR LF.
class CsvLayout {
public:
    CsvLayout(const TimeSeriesTable& table, CsvLayoutOptions options);

    const std::string& header() const noexcept { return header_; }

    // An upper bound of the length of the line of `row`.
    std::size_t maxLineLength(const DataRow& row) const noexcept;
    // Writes the line of `row` to `out` (room for maxLineLength); returns its length.
    std::size_t writeLine(const DataRow& row, char* out) const noexcept;

private:
    void buildHeader(const TimeSeriesTable& table);
    char* writeAllColumns(const DataRow& row, char* p) const noexcept;
    char* writeTemplateColumns(const DataRow& row, char* p) const noexcept;

    CsvLayoutOptions options_;
    char separator_;  // between date and time in formats 0 to 4
    bool useTemplate_;
    std::vector<int> plan_;  // template: table column of each output label, -1 when absent
    std::size_t labelCount_;
    std::string header_;
};

}  // namespace korvane
