#include "input/plain_header.h"

#include "core/date_time_names.h"
#include "input/channel_names.h"
#include "input/labels/label_line.h"
#include "input/layout/column_binding.h"

namespace korvane {

char plainHeaderDelimiter(std::string_view labelText, char dataDelimiter) noexcept
{
    if (labelText.find(dataDelimiter) != std::string_view::npos)
        return dataDelimiter;
    for (char candidate : {',', ';', '\t'})
        if (labelText.find(candidate) != std::string_view::npos)
            return candidate;
    return dataDelimiter;
}

PlainHeader plainHeader(std::string_view labelText, const FileLayout& layout, std::string_view fileName)
{
    PlainHeader header;
    const char delimiter = plainHeaderDelimiter(labelText, layout.delimiter);
    LabelLineSplitter(delimiter).split(labelText, header.fields);
    // Padding after the last label is no part of it.
    if (!header.fields.empty())
        while (!header.fields.back().empty() && header.fields.back().back() == ' ')
            header.fields.back().pop_back();
    const PlainFields spans = plainFieldsOf(layout, {});
    header.firstValue = timestampLabelCount(header.fields, spans);
    header.warnings = nameRepeatedLabels(header.fields, header.firstValue);

    // Fields of the data lines beyond the labels are named by their number.
    // When the row names the timestamp with one label short, the fields
    // after it are one further on.
    const std::size_t valueFields = spans.total > spans.timestamp ? spans.total - spans.timestamp : 0;
    const std::size_t labelled = header.fields.size() - std::min(header.firstValue, header.fields.size());
    if (header.firstValue > header.fields.size() || labelled >= valueFields)
        return header;
    // A field that is empty on every line of the sample (such as the one
    // after a delimiter that ends each line) stays without a label.
    std::vector<std::size_t> named;
    for (std::size_t k = labelled; k < valueFields; ++k) {
        const std::size_t field = spans.timestamp + k;
        const bool empty = field < layout.columns.size() && layout.columns[field].role == ColumnRole::ignored;
        header.fields.push_back(empty ? std::string() : defaultColumnLabel(fileName, field));
        if (!empty)
            named.push_back(header.fields.size() - 1);
    }
    if (named.empty())
        return header;
    auto number = [&](std::size_t at) { return std::to_string(spans.timestamp + at - header.firstValue + 1); };
    std::string names = "\"" + header.fields[named.front()] + "\"";
    if (named.size() > 1)
        names += " to \"" + header.fields[named.back()] + "\"";
    header.warnings.push_back(
        {Severity::warning, "The label row names " + std::to_string(labelled) + " of the " +
                                std::to_string(valueFields) + " value fields of a data line; " +
                                (named.size() == 1 ? "field " + number(named.front()) + " is named "
                                                   : std::to_string(named.size()) + " fields from field " +
                                                         number(named.front()) + " on are named ") +
                                names + "."});
    return header;
}

}  // namespace korvane
