#include "input/layout/describe_layout.h"

#include <algorithm>

namespace korvane {

namespace {

// Lines a..b as "3" or "3-5".
std::string lineRange(int from, int to)
{
    return from == to ? std::to_string(from) : std::to_string(from) + "-" + std::to_string(to);
}

std::string readPast(const FileLayout& layout)
{
    std::string text;
    auto add = [&text](const std::string& part) {
        if (!text.empty())
            text += ", ";
        text += part;
    };
    int runStart = 0;
    for (int line = 1; line <= layout.dataLine; ++line) {
        const bool label = line == layout.labelLine || (line > layout.labelLine && line <= layout.labelLastLine);
        const bool past = line < layout.dataLine && !label && line != layout.unitsLine;
        if (past && runStart == 0)
            runStart = line;
        if (!past && runStart != 0) {
            add(lineRange(runStart, line - 1));
            runStart = 0;
        }
        if (line == layout.unitsLine)
            add(std::to_string(line) + " (units)");
    }
    return text;
}

std::string columnNumbers(const std::vector<int>& columns)
{
    std::string text;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0)
            text += ",";
        text += std::to_string(columns[i] + 1);
    }
    return text;
}

std::string zoneText(const TimeZoneSetting& zone)
{
    switch (zone.rule) {
    case ZoneRule::wallClock:
        return "wall-clock time";
    case ZoneRule::inTimestamp:
        return "zone in each timestamp";
    case ZoneRule::fixedOffset: {
        const std::int32_t minutes = (zone.offset < 0 ? -zone.offset : zone.offset) / 60;
        std::string text = zone.offset < 0 ? "UTC-" : "UTC+";
        const auto twoDigits = [&text](std::int32_t number) {
            if (number < 10)
                text += '0';
            text += std::to_string(number);
        };
        twoDigits(minutes / 60);
        text += ':';
        twoDigits(minutes % 60);
        return text;
    }
    }
    return {};
}

// The columns of one role, each as its label (and unit), at most `most` of them named.
std::string columnsOf(const FileLayout& layout, ColumnRole role, bool withNumbers)
{
    constexpr std::size_t most = 12;
    std::string text;
    std::size_t named = 0;
    std::size_t total = 0;
    for (std::size_t c = 0; c < layout.columns.size(); ++c) {
        const LayoutColumn& column = layout.columns[c];
        if (column.role != role)
            continue;
        ++total;
        if (named == most)
            continue;
        ++named;
        if (!text.empty())
            text += ", ";
        if (withNumbers)
            text += std::to_string(c + 1) + " ";
        text += "\"" + column.label + "\"";
        if (!column.unit.empty())
            text += " [" + column.unit + "]";
    }
    if (total > named)
        text += " and " + std::to_string(total - named) + " more";
    return text;
}

// "1-10, 12-19, 22-25", at most `most` spans named.
std::string spansText(const std::vector<ColumnSpan>& spans)
{
    constexpr std::size_t most = 12;
    std::string text;
    for (std::size_t i = 0; i < spans.size() && i < most; ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(spans[i].from + 1) + "-" + std::to_string(spans[i].to);
    if (spans.size() > most)
        text += " and " + std::to_string(spans.size() - most) + " more";
    return text;
}

// What the header's group, device or type rows say of each channel: "Temp" Station A, Analog; ...
std::string channelsAbout(const FileLayout& layout)
{
    constexpr std::size_t most = 12;
    std::string text;
    std::size_t named = 0;
    std::size_t total = 0;
    for (const LayoutColumn& column : layout.columns) {
        if (column.role != ColumnRole::channel || column.about.empty())
            continue;
        if (++total > most)
            continue;
        ++named;
        text += (text.empty() ? "\"" : "; \"") + column.label + "\" " + column.about;
    }
    if (total > named)
        text += " and " + std::to_string(total - named) + " more";
    return text;
}

}  // namespace

std::string delimiterName(char delimiter)
{
    switch (delimiter) {
    case '\t':
        return "tab";
    case whitespaceDelimiter:
        return "white space";
    default:
        return std::string("\"") + delimiter + "\"";
    }
}

std::vector<std::string> describeLayout(const FileLayout& layout)
{
    std::vector<std::string> lines;
    if (layout.kind == LayoutKind::plain)
        return lines;
    lines.push_back("Layout found: encoding " + std::string(encodingName(layout.encoding)) + ", labels " +
                    (layout.labelLastLine > layout.labelLine
                         ? "on lines " + lineRange(layout.labelLine, layout.labelLastLine)
                     : layout.labelLine > 0 ? "on line " + std::to_string(layout.labelLine)
                                            : std::string("none (columns named by file and number)")) +
                    ", data from line " + std::to_string(layout.dataLine));
    if (const std::string past = readPast(layout); !past.empty())
        lines.push_back("  lines read past: " + past);
    lines.push_back("  delimiter " + delimiterName(layout.delimiter) + ", decimal mark \"" +
                    std::string(1, layout.decimalMark) + "\"" +
                    (layout.trailingDelimiter ? ", every line ends with a delimiter" : ""));
    if (!layout.fixedColumns.empty())
        lines.push_back("  columns by position: characters " + spansText(layout.fixedColumns) +
                        "; a blank stretch under a column is an absent reading");
    lines.push_back("  timestamp: column" + std::string(layout.timeColumns.size() == 1 ? " " : "s ") +
                    columnNumbers(layout.timeColumns) + ", pattern " +
                    (layout.timePattern ? layout.timePattern->text() : std::string()) +
                    (layout.timeStart ? ", counted from " + timeStartText(*layout.timeStart) + " local time"
                                      : ", " + zoneText(layout.zone)));
    if (const std::string channels = columnsOf(layout, ColumnRole::channel, false); !channels.empty())
        lines.push_back("  channels: " + channels);
    const auto columnWord = [&layout](ColumnRole role) {
        const auto count = std::count_if(layout.columns.begin(), layout.columns.end(),
                                         [role](const LayoutColumn& column) { return column.role == role; });
        return std::string(count == 1 ? "column " : "columns ");
    };
    if (const std::string about = channelsAbout(layout); !about.empty())
        lines.push_back("  the header says of the channels: " + about);
    if (const std::string text = columnsOf(layout, ColumnRole::text, true); !text.empty())
        lines.push_back("  read past as text: " + columnWord(ColumnRole::text) + text);
    if (const std::string counters = columnsOf(layout, ColumnRole::counter, true); !counters.empty())
        lines.push_back("  read past as counters: " + columnWord(ColumnRole::counter) + counters);
    return lines;
}

}  // namespace korvane
