#include "input/layout/describe_layout.h"

#include <algorithm>
#include <vector>

namespace korvane {

namespace {

// Lines a..b as "3" or "3-5".
std::string lineRange(int from, int to)
{
    return from == to ? std::to_string(from) : std::to_string(from) + "-" + std::to_string(to);
}

// The lines before the data other than the label line, in runs, with the
// units line named where it stands: "1-2, 4 (units), 5". Built from the line
// numbers alone, so a data line far down the file costs nothing.
std::string readPast(const FileLayout& layout)
{
    std::string text;
    auto add = [&text](const std::string& part) {
        if (!text.empty())
            text += ", ";
        text += part;
    };
    const int lastBefore = layout.dataLine - 1;
    // The rows that are not read past: the label row (over one line or several) and the units row.
    struct Marked {
        int from;
        int to;
        bool units;
    };
    std::vector<Marked> marked;
    if (layout.labelLine > 0)
        marked.push_back({layout.labelLine, std::max(layout.labelLine, layout.labelLastLine), false});
    if (layout.unitsLine > 0)
        marked.push_back({layout.unitsLine, layout.unitsLine, true});
    std::sort(marked.begin(), marked.end(), [](const Marked& a, const Marked& b) { return a.from < b.from; });
    int runStart = 1;
    for (const Marked& m : marked) {
        if (m.to < runStart || m.from > lastBefore)
            continue;
        if (m.from > runStart)
            add(lineRange(runStart, m.from - 1));
        if (m.units)
            add(std::to_string(m.from) + " (units)");
        runStart = m.to + 1;
    }
    if (runStart <= lastBefore)
        add(lineRange(runStart, lastBefore));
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
        // The sign is printed apart, so the division works on the magnitude: an offset of -12600
        // seconds gives 210 minutes and "UTC-03:30". Seconds short of a whole minute are dropped.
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
    // Reached only if `rule` holds none of the values above.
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
        // Past the limit the loop still counts, so 15 columns give 12 names and " and 3 more".
        if (named == most)
            continue;
        ++named;
        if (!text.empty())
            text += ", ";
        // The position in the data line, not among the columns of this role.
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

// How the whole parts of numbers are grouped, after the decimal mark.
std::string groupedBy(DigitGroup group)
{
    switch (group) {
    case DigitGroup::none:
        break;
    case DigitGroup::space:
        return ", digits grouped in threes by spaces";
    case DigitGroup::comma:
    case DigitGroup::point:
    case DigitGroup::apostrophe:
        return ", digits grouped in threes by \"" + std::string(1, digitGroupChar(group)) + "\"";
    }
    return {};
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
        // Starting from a std::string makes + append the character; added to a bare literal it
        // would move the pointer.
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
                    std::string(1, layout.decimalMark) + "\"" + groupedBy(layout.digitGroup) +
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
    if (const std::string other = columnsOf(layout, ColumnRole::otherTimestamp, true); !other.empty())
        lines.push_back("  read past with another timestamp: " + columnWord(ColumnRole::otherTimestamp) + other);
    return lines;
}

}  // namespace korvane
