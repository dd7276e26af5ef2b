#include "ops/fill_columns.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include "core/text.h"
#include "core/value_format.h"
#include "ops/label_match.h"

namespace korvane {
namespace {

// Writes `value` into column `col` of every row that reaches it; returns the
// number of entries written.
std::size_t fillColumn(TimeSeriesTable& table, std::size_t col, double value, bool onlyEmpty)
{
    std::size_t written = 0;
    for (DataRow& row : table) {
        if (col >= row.size() || (onlyEmpty && row.present(col)))
            continue;
        row.set(col, value);
        ++written;
    }
    return written;
}

// Roughly the power of ten of a decimal number text (digits, point,
// exponent): positive for numbers of 1 and above. Tells an overflow from an
// underflow.
long decimalMagnitude(std::string_view number)
{
    std::size_t e = number.find_first_of("eE");
    std::string_view mantissa = number.substr(0, e);
    long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = number.substr(e + 1);
        bool minus = !digits.empty() && digits[0] == '-';
        if (!digits.empty() && (digits[0] == '-' || digits[0] == '+'))
            digits.remove_prefix(1);
        for (char c : digits)
            exponent = std::min(exponent * 10 + (c - '0'), 100000L);
        exponent = minus ? -exponent : exponent;
    }
    std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    std::size_t first = mantissa.find_first_not_of("0.");
    if (first == std::string_view::npos)
        return -100000;  // zero
    long position = first < point ? static_cast<long>(point - first) : -static_cast<long>(first - point - 1);
    return position + exponent;
}

}  // namespace

std::size_t fillColumns(TimeSeriesTable& table, std::string_view label, double value, bool onlyEmpty, MessageLog& log)
{
    if (label.empty() || table.labels.empty() || table.empty())
        return 0;
    std::size_t written = 0;
    for (std::size_t col = 0; col < table.labels.size(); ++col) {
        const std::string& name = table.labels[col];
        if (!labelContains(name, label))
            continue;
        log.append(Severity::info, " -> Filling data column '" + name + "' with value " + formatValue(value));
        written += fillColumn(table, col, value, onlyEmpty);
    }
    return written;
}

double fillValueFromText(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::string_view rest = text.substr(i);
    // Only decimal digits may start the number: no "inf", "nan" or hex.
    bool startsNumber = !rest.empty() && (isDigit(rest[0]) || (rest[0] == '.' && rest.size() > 1 && isDigit(rest[1])));
    if (!startsNumber)
        return 0;
    double value = 0;
    auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Too large gives infinity and too small gives zero, as the C library reads them.
        value = decimalMagnitude(std::string_view(rest.data(), static_cast<std::size_t>(ptr - rest.data()))) > 0
                    ? std::numeric_limits<double>::infinity()
                    : 0.0;
    } else if (ec != std::errc{}) {
        return 0;
    }
    return negative ? -value : value;
}

std::string fillResultLine(std::size_t count)
{
    if (count == 0)
        return "Found NO values matching label. No values changed.";
    return "Changed " + std::to_string(count) + " values.";
}

std::size_t fillColumnsFromText(TimeSeriesTable& table, std::string_view label, std::string_view valueText,
                                bool onlyEmpty, MessageLog& log)
{
    return fillColumns(table, label, fillValueFromText(valueText), onlyEmpty, log);
}

}  // namespace korvane
