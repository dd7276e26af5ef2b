#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/save_settings.h"
#include "core/time_series_table.h"
#include "datetime/format_date_time.h"

namespace korvane {

// The header line and the data lines of a CSV save: which columns, in which
// order, with which delimiter, decimals and text for an absent value. Lines
// end in CR LF. The header names the timestamp as one field ("Date Time") or
// two ("Date", "Time") as the rows write it, and separates every label with
// the delimiter; a label that holds the delimiter or a double quote is
// quoted, with "" for a quote.
class CsvLayout {
public:
    CsvLayout(const TimeSeriesTable& table, const SaveSettings& settings);

    const std::string& header() const noexcept { return header_; }
    // The labels of the output template that the table has no column for,
    // each once, in template order; their fields are written empty.
    std::vector<std::string> labelsWithoutColumn() const;

    // An upper bound of the length of the line of `row`.
    std::size_t maxLineLength(const DataRow& row) const noexcept;
    // What writes the date-time fields of a run of lines in this layout.
    DateTimeLineWriter dateTimeWriter() const { return DateTimeLineWriter(dateFormat_, separator_); }
    // Writes the line of `row`, whose time is `local` in local time, to `out`
    // (room for maxLineLength), its date and time by `dates`; returns its length.
    std::size_t writeLine(const DataRow& row, const DateTimeFields& local, DateTimeLineWriter& dates,
                          char* out) const noexcept;

private:
    void buildHeader(const TimeSeriesTable& table);
    char* putDelimiter(char* p) const noexcept;
    char* putValue(const DataRow& row, std::size_t column, char* p) const noexcept;
    char* writeAllColumns(const DataRow& row, char* p) const noexcept;
    char* writeTemplateColumns(const DataRow& row, char* p) const noexcept;

    DateFormat dateFormat_;
    std::string delimiter_;
    std::string separator_;  // between date and time in the slash formats
    int decimals_;
    std::string missing_;  // what an absent value is written as
    bool useTemplate_;
    std::vector<std::string> templateLabels_;
    std::vector<int> plan_;  // template: table column of each output label, -1 when absent
    std::size_t labelCount_;
    std::string header_;
};

}  // namespace korvane
