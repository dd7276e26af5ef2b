#include "output/csv_layout.h"

#include <algorithm>
#include <cstring>

#include "datetime/date_time_format.h"
#include "output/value_format.h"

namespace korvane {
namespace {

constexpr char lineEnd[] = "\r\n";

double outputValue(const DataRow& row, std::size_t col) noexcept
{
    return col < row.size() && row.present(col) ? row.value(col) : absentValue;
}

}  // namespace

CsvLayout::CsvLayout(const TimeSeriesTable& table, CsvLayoutOptions options)
    : options_(std::move(options)),
      // An empty delimiter leaves a space between date and time, so the
      // timestamp stays readable.
      separator_(options_.timeDelimiter && !options_.delimiter.empty() ? options_.delimiter[0] : ' '),
      useTemplate_(!table.outputLabels.empty()), labelCount_(table.labels.size())
{
    if (useTemplate_) {
        for (const std::string& label : table.outputLabels)
            plan_.push_back(table.findLabel(label));
    }
    buildHeader(table);
}

void CsvLayout::buildHeader(const TimeSeriesTable& table)
{
    const std::string& d = options_.delimiter;
    header_ = options_.timeDelimiter ? "Date" + d + "Time" + d : "Date Time" + d;
    std::string list;
    for (const std::string& label : useTemplate_ ? table.outputLabels : table.labels) {
        if (!list.empty())
            list += ',';
        list += label;
    }
    header_ += list;
    header_ += lineEnd;
}

std::size_t CsvLayout::maxLineLength(const DataRow& row) const noexcept
{
    std::size_t values = useTemplate_ ? plan_.size() : std::max<std::size_t>({row.size(), labelCount_, 1});
    return maxDateTimeText + 2 + values * (maxValueText + 1) + sizeof lineEnd;
}

std::size_t CsvLayout::writeLine(const DataRow& row, char* out) const noexcept
{
    char* p = out + formatDateTime(row.time, options_.dateFormat, separator_, out);
    if (!options_.delimiter.empty())
        *p++ = options_.delimiter[0];
    *p++ = ' ';
    p = useTemplate_ ? writeTemplateColumns(row, p) : writeAllColumns(row, p);
    *p++ = '\r';
    *p++ = '\n';
    return static_cast<std::size_t>(p - out);
}

// Every column of the table, and any further values the row holds; columns
// the row does not reach are absent.
char* CsvLayout::writeAllColumns(const DataRow& row, char* p) const noexcept
{
    std::size_t count = std::max<std::size_t>({row.size(), labelCount_, 1});
    bool delimited = !options_.delimiter.empty();
    char d = delimited ? options_.delimiter[0] : '\0';
    for (std::size_t col = 0; col < count; ++col) {
        if (col != 0 && delimited)
            *p++ = d;
        p += formatValue(outputValue(row, col), p);
    }
    return p;
}

// The output labels in order: a value and the delimiter for a known label, a
// lone comma for an unknown one; trailing commas are dropped.
char* CsvLayout::writeTemplateColumns(const DataRow& row, char* p) const noexcept
{
    char* start = p;
    bool delimited = !options_.delimiter.empty();
    char d = delimited ? options_.delimiter[0] : '\0';
    for (int col : plan_) {
        if (col < 0) {
            *p++ = ',';
            continue;
        }
        p += formatValue(outputValue(row, static_cast<std::size_t>(col)), p);
        if (delimited)
            *p++ = d;
    }
    while (p != start && p[-1] == ',')
        --p;
    return p;
}

}  // namespace korvane
