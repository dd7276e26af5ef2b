#include "input/channel_names.h"

#include "core/date_time_names.h"
#include "input/labels/label_line.h"
#include "input/plain_header.h"

namespace korvane {

std::string labelPrefix(std::string_view path, const FileReadSettings& settings)
{
    if (!settings.labelPrefix)
        return {};
    const std::size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return std::string(name) + ".";
}

std::vector<std::string> channelLabels(const FileLayout& layout, std::string_view prefix)
{
    std::vector<std::string> labels;
    for (const LayoutColumn& column : layout.columns)
        if (column.role == ColumnRole::channel)
            labels.push_back(std::string(prefix) + column.label);
    return labels;
}

std::string_view plainLabelText(std::string_view firstLine, const FileLayout& layout) noexcept
{
    std::string_view text = labelLineText(firstLine);
    if (layout.trailingDelimiter && text.ends_with(layout.delimiter))
        text.remove_suffix(1);
    return text;
}

PlainFields plainFieldsOf(const FileLayout& layout, std::string_view prefix) noexcept
{
    PlainFields fields;
    fields.timestamp = layout.timeColumns.size();
    fields.total = layout.columns.size();
    fields.labelPrefix = prefix;
    return fields;
}

std::vector<std::string> plainTimestampLabels(std::string_view labelText, const FileLayout& layout,
                                              std::string_view prefix)
{
    std::vector<std::string> labels;
    LabelLineSplitter(plainHeaderDelimiter(labelText, layout.delimiter)).split(labelText, labels);
    labels.resize(timestampLabelCount(labels, plainFieldsOf(layout, prefix)));
    for (std::string& label : labels)
        if (!label.empty() && !isDateTimeName(label))
            label.insert(0, prefix);
    return labels;
}

}  // namespace korvane
