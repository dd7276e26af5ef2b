#include "output/csv_layout.h"

#include <algorithm>
#include <cstring>

#include "datetime/format_date_time.h"
#include "output/value_format.h"

namespace korvane {
namespace {

constexpr char lineEnd[] = "\r\n";

double outputValue(const DataRow& row, std::size_t col) noexcept
{
    return col < row.size() && row.present(col) ? row.value(col) : absentValue;
}

}  // namespace

CsvLayout::CsvLayout(const TimeSeriesTable& table, const SaveSettings& settings)
    : dateFormat_(settings.dateFormat), delimiter_(settings.delimiter),
      // An empty delimiter leaves a space between date and time, so the
      // timestamp stays readable.
      separator_(settings.timeDelimiter && !settings.delimiter.empty() ? settings.delimiter : std::string(" ")),
      useTemplate_(!table.outputLabels.empty()), labelCount_(table.labels.size())
{
    if (useTemplate_) {
        for (const std::string& label : table.outputLabels)
            plan_.push_back(table.findLabel(label));
    }
    buildHeader(table, settings.timeDelimiter);
}

char* CsvLayout::putDelimiter(char* p) const noexcept
{
    if (delimiter_.size() == 1) {
        *p = delimiter_[0];
        return p + 1;
    }
    std::memcpy(p, delimiter_.data(), delimiter_.size());
    return p + delimiter_.size();
}

void CsvLayout::buildHeader(const TimeSeriesTable& table, bool timeDelimiter)
{
    const std::string& d = delimiter_;
    header_ = timeDelimiter ? "Date" + d + "Time" + d : "Date Time" + d;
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
    return maxDateTimeText + 2 * delimiter_.size() + 1 + values * (maxValueText + delimiter_.size()) + sizeof lineEnd;
}

std::size_t CsvLayout::writeLine(const DataRow& row, char* out) const noexcept
{
    char* p = out + formatDateTime(row.time, dateFormat_, separator_, out);
    p = putDelimiter(p);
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
    for (std::size_t col = 0; col < count; ++col) {
        if (col != 0)
            p = putDelimiter(p);
        p += formatValue(outputValue(row, col), p);
    }
    return p;
}

// The output labels in order: a value and the delimiter for a known label, a
// lone comma for an unknown one; trailing commas are dropped.
char* CsvLayout::writeTemplateColumns(const DataRow& row, char* p) const noexcept
{
    char* start = p;
    for (int col : plan_) {
        if (col < 0) {
            *p++ = ',';
            continue;
        }
        p += formatValue(outputValue(row, static_cast<std::size_t>(col)), p);
        p = putDelimiter(p);
    }
    while (p != start && p[-1] == ',')
        --p;
    return p;
}

}  // namespace korvane
