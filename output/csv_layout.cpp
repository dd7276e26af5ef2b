#include "output/csv_layout.h"

#include <algorithm>
#include <cstring>

#include "core/value_format.h"
#include "datetime/format_date_time.h"

namespace korvane {
namespace {

constexpr char lineEnd[] = "\r\n";

// The missing value as the values are written: -999 with their decimals.
std::string missingText(const SaveSettings& settings)
{
    if (settings.missing)
        return *settings.missing;
    char text[maxValueText];
    return std::string(text, formatValue(absentValue, settings.decimals, text));
}

// A label as a field of the header: quoted when it holds the delimiter or a
// double quote, so that a reader splits the header where the data splits.
// A label read from a quoted field keeps its quotes, and is already such a
// field: quoting it again would add quotes on every round trip.
std::string headerField(const std::string& label, const std::string& delimiter)
{
    if (label.size() >= 2 && label.front() == '"' && label.back() == '"')
        return label;
    const bool quote =
        label.find('"') != std::string::npos || (!delimiter.empty() && label.find(delimiter) != std::string::npos);
    if (!quote)
        return label;
    std::string field = "\"";
    for (char c : label) {
        if (c == '"')
            field += '"';
        field += c;
    }
    return field + "\"";
}

}  // namespace

CsvLayout::CsvLayout(const TimeSeriesTable& table, const SaveSettings& settings)
    : dateFormat_(settings.dateFormat), delimiter_(settings.delimiter),
      // An empty delimiter leaves a space between date and time, so the
      // timestamp stays readable.
      separator_(settings.timeDelimiter && !settings.delimiter.empty() ? settings.delimiter : std::string(" ")),
      decimals_(settings.decimals), missing_(missingText(settings)), useTemplate_(!table.outputLabels.empty()),
      labelCount_(table.labels.size())
{
    if (useTemplate_) {
        templateLabels_ = table.outputLabels;
        for (const std::string& label : table.outputLabels)
            plan_.push_back(table.findLabel(label));
    }
    buildHeader(table);
}

std::vector<std::string> CsvLayout::labelsWithoutColumn() const
{
    std::vector<std::string> lacking;
    for (std::size_t i = 0; i < plan_.size(); ++i) {
        const std::string& label = templateLabels_[i];
        if (plan_[i] < 0 && std::find(lacking.begin(), lacking.end(), label) == lacking.end())
            lacking.push_back(label);
    }
    return lacking;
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

void CsvLayout::buildHeader(const TimeSeriesTable& table)
{
    const std::string& d = delimiter_;
    // The timestamp spans as many fields as the delimiter splits its text into.
    const std::string sample = formatDateTime(0, dateFormat_, separator_);
    const bool twoFields = !d.empty() && sample.find(d) != std::string::npos;
    header_ = twoFields ? "Date" + d + "Time" : "Date Time";
    const std::vector<std::string>& labels = useTemplate_ ? table.outputLabels : table.labels;
    for (const std::string& label : labels)
        header_ += d + headerField(label, d);
    // A table without labels still writes one value a row, under an empty label.
    if (labels.empty())
        header_ += d;
    header_ += lineEnd;
}

std::size_t CsvLayout::maxLineLength(const DataRow& row) const noexcept
{
    std::size_t values = useTemplate_ ? plan_.size() : std::max<std::size_t>({row.size(), labelCount_, 1});
    return maxDateTimeText + 2 * delimiter_.size() + 1 +
           values * (std::max(maxValueText, missing_.size()) + delimiter_.size()) + sizeof lineEnd;
}

std::size_t CsvLayout::writeLine(const DataRow& row, const DateTimeFields& local, DateTimeLineWriter& dates,
                                 char* out) const noexcept
{
    char* p = out + dates.write(local, out);
    p = putDelimiter(p);
    *p++ = ' ';
    p = useTemplate_ ? writeTemplateColumns(row, p) : writeAllColumns(row, p);
    *p++ = '\r';
    *p++ = '\n';
    return static_cast<std::size_t>(p - out);
}

char* CsvLayout::putValue(const DataRow& row, std::size_t column, char* p) const noexcept
{
    if (column < row.size() && row.present(column))
        return p + formatValue(row.value(column), decimals_, p);
    std::memcpy(p, missing_.data(), missing_.size());
    return p + missing_.size();
}

// Every column of the table, and any further values the row holds; columns
// the row does not reach are absent.
char* CsvLayout::writeAllColumns(const DataRow& row, char* p) const noexcept
{
    std::size_t count = std::max<std::size_t>({row.size(), labelCount_, 1});
    for (std::size_t col = 0; col < count; ++col) {
        if (col != 0)
            p = putDelimiter(p);
        p = putValue(row, col, p);
    }
    return p;
}

// The output labels in order: a value for a label the table has, an empty
// field for one it lacks; empty fields at the end are dropped.
char* CsvLayout::writeTemplateColumns(const DataRow& row, char* p) const noexcept
{
    char* start = p;
    char* lastValueEnd = p;
    for (std::size_t i = 0; i < plan_.size(); ++i) {
        if (i != 0)
            p = putDelimiter(p);
        if (plan_[i] >= 0) {
            p = putValue(row, static_cast<std::size_t>(plan_[i]), p);
            lastValueEnd = p;
        }
    }
    return lastValueEnd == start && plan_.empty() ? start : lastValueEnd;
}

}  // namespace korvane
