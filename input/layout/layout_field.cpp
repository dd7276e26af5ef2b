#include "input/layout/layout_field.h"

#include <algorithm>
#include <charconv>

#include "core/limits.h"
#include "core/text.h"
#include "input/fields/digit_group.h"
#include "input/fields/fixed_columns.h"

namespace korvane {

namespace {

constexpr int mostSkippedLines = 1'000'000;

std::optional<int> wholeNumber(std::string_view text) noexcept
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

std::optional<char> delimiterOf(std::string_view text) noexcept
{
    if (text == "tab" || text == "\\t")
        return '\t';
    if (text == "space")
        return whitespaceDelimiter;
    if (text.size() != 1)
        return std::nullopt;
    const char c = text.front();
    if (c == '\0' || c == '\n' || c == '\r' || c == '"' || isDigit(c))
        return std::nullopt;
    return c;
}

std::string delimiterText(char delimiter)
{
    if (delimiter == '\t')
        return "tab";
    if (delimiter == whitespaceDelimiter)
        return "space";
    return std::string(1, delimiter);
}

std::optional<std::vector<int>> columnsOf(std::string_view text)
{
    std::vector<int> columns;
    for (;;) {
        const std::size_t comma = text.find(',');
        const std::optional<int> column = wholeNumber(text.substr(0, comma));
        if (!column || *column < 1 || *column > static_cast<int>(limits::maxColumns) ||
            std::find(columns.begin(), columns.end(), *column - 1) != columns.end())
            return std::nullopt;
        columns.push_back(*column - 1);
        if (comma == std::string_view::npos)
            return columns;
        text.remove_prefix(comma + 1);
    }
}

// An offset from UTC: UTC, Z, +hh, +hh:mm or +hhmm (and the same after -).
std::optional<std::int32_t> offsetOf(std::string_view text)
{
    if (text == "UTC" || text == "utc" || text == "Z")
        return 0;
    if (text.size() < 3 || (text[0] != '+' && text[0] != '-'))
        return std::nullopt;
    const bool ahead = text[0] == '+';
    text.remove_prefix(1);
    std::string digits;
    for (char c : text)
        if (c != ':')
            digits += c;
    if (digits.size() != 2 && digits.size() != 4)
        return std::nullopt;
    const std::optional<int> hours = wholeNumber(std::string_view(digits).substr(0, 2));
    const std::optional<int> minutes = digits.size() == 4 ? wholeNumber(std::string_view(digits).substr(2)) : 0;
    if (!hours || !minutes || *hours > 18 || *minutes > 59)
        return std::nullopt;
    const std::int32_t offset = (*hours * 60 + *minutes) * 60;
    return ahead ? offset : -offset;
}

std::string offsetText(std::int32_t offset)
{
    const std::int32_t minutes = (offset < 0 ? -offset : offset) / 60;
    std::string text(1, offset < 0 ? '-' : '+');
    text += static_cast<char>('0' + minutes / 600);
    text += static_cast<char>('0' + minutes / 60 % 10);
    text += ':';
    text += static_cast<char>('0' + minutes % 60 / 10);
    text += static_cast<char>('0' + minutes % 10);
    return text;
}

std::optional<TimeZoneSetting> zoneOf(std::string_view text)
{
    if (text == "wall-clock")
        return TimeZoneSetting{ZoneRule::wallClock, 0};
    if (text == "in-timestamp")
        return TimeZoneSetting{ZoneRule::inTimestamp, 0};
    if (const std::optional<std::int32_t> offset = offsetOf(text))
        return TimeZoneSetting{ZoneRule::fixedOffset, *offset};
    return std::nullopt;
}

std::string zoneText(const TimeZoneSetting& zone)
{
    switch (zone.rule) {
    case ZoneRule::wallClock:
        return "wall-clock";
    case ZoneRule::inTimestamp:
        return "in-timestamp";
    case ZoneRule::fixedOffset:
        return offsetText(zone.offset);
    }
    return "wall-clock";
}

}  // namespace

std::string_view layoutFieldKey(LayoutField field) noexcept
{
    switch (field) {
    case LayoutField::encoding:
        return "encoding";
    case LayoutField::skipLines:
        return "skip-lines";
    case LayoutField::delimiter:
        return "delimiter";
    case LayoutField::fixedColumns:
        return "fixed-columns";
    case LayoutField::decimal:
        return "decimal";
    case LayoutField::digitGroup:
        return "digit-group";
    case LayoutField::timeColumns:
        return "time-columns";
    case LayoutField::timePattern:
        return "time-pattern";
    case LayoutField::timeStart:
        return "time-start";
    case LayoutField::zone:
        return "zone";
    case LayoutField::clock:
        return "clock";
    }
    return "";
}

std::string_view layoutFieldValues(LayoutField field) noexcept
{
    switch (field) {
    case LayoutField::encoding:
        return "utf-8, utf-8-bom, latin1 (windows-1252), utf-16, utf-16le or utf-16be";
    case LayoutField::skipLines:
        return "a number of lines, 0 to 1000000";
    case LayoutField::delimiter:
        return "one character other than a digit, '\"' or a line end; tab; or space";
    case LayoutField::fixedColumns:
        return "the characters each column stands on, counted from 1, as rising spans that do not overlap, such "
               "as 1-10,12-19; empty for none";
    case LayoutField::decimal:
        return ". or ,";
    case LayoutField::digitGroup:
        return "none, \",\", \".\", space or '";
    case LayoutField::timeColumns:
        return "column numbers from 1 to 4095, each once, separated by commas, such as 1,2";
    case LayoutField::timePattern:
        return "a time pattern such as DD.MM.YYYY|hh:mm:ss";
    case LayoutField::timeStart:
        return "a local date and time, YYYY-MM-DD hh:mm:ss[.f], such as 2021-03-14 11:05:30";
    case LayoutField::zone:
        return "wall-clock, in-timestamp, or an offset from UTC such as +01:00";
    case LayoutField::clock:
        return "a clock correction: none, a shift such as -00:02:30, standard, UTC or a zone name such as "
               "Europe/Berlin";
    }
    return "";
}

std::string LayoutFieldRefusal::message() const
{
    std::string text(layoutFieldValues(field));
    if (!detail.empty())
        text += ": " + detail;
    return text;
}

std::optional<LayoutFieldRefusal> setLayoutField(LayoutChoice& choice, LayoutField field, std::string_view rawText)
{
    const std::string_view text = trim(rawText);
    const LayoutFieldRefusal refused{field, {}};
    LayoutHints& hints = choice.hints;
    switch (field) {
    case LayoutField::encoding: {
        const std::optional<TextEncoding> encoding = encodingFromName(text);
        if (!encoding)
            return refused;
        hints.encoding = encoding;
        return std::nullopt;
    }
    case LayoutField::skipLines: {
        const std::optional<int> lines = wholeNumber(text);
        if (!lines || *lines > mostSkippedLines)
            return refused;
        hints.skipLines = lines;
        return std::nullopt;
    }
    case LayoutField::delimiter: {
        const std::optional<char> delimiter = delimiterOf(text);
        if (!delimiter)
            return refused;
        hints.delimiter = delimiter;
        return std::nullopt;
    }
    case LayoutField::fixedColumns: {
        std::vector<ColumnSpan> columns;
        if (!text.empty() && !parseColumnSpans(text, columns))
            return refused;
        choice.fixedColumns = std::move(columns);
        return std::nullopt;
    }
    case LayoutField::decimal:
        if (text != "." && text != ",")
            return refused;
        hints.decimalMark = text.front();
        // A group mark of the same mark gives way.
        if (hints.digitGroup && digitGroupChar(*hints.digitGroup) == *hints.decimalMark)
            hints.digitGroup.reset();
        return std::nullopt;
    case LayoutField::digitGroup: {
        const std::optional<DigitGroup> group = digitGroupFromName(text);
        if (!group)
            return refused;
        hints.digitGroup = group;
        // The decimal mark follows a group mark of a comma or a point, unless the user gave one.
        if (hints.decimalMark && digitGroupChar(*group) == *hints.decimalMark)
            hints.decimalMark.reset();
        return std::nullopt;
    }
    case LayoutField::timeColumns: {
        std::optional<std::vector<int>> columns = columnsOf(text);
        if (!columns)
            return refused;
        hints.timeColumns = std::move(columns);
        return std::nullopt;
    }
    case LayoutField::timePattern: {
        TimePatternParse parsed = TimePattern::parse(text);
        if (!parsed.pattern)
            return LayoutFieldRefusal{field, parsed.error};
        hints.timePattern = std::move(parsed.pattern);
        return std::nullopt;
    }
    case LayoutField::timeStart: {
        std::optional<TimeStart> start = parseTimeStart(text);
        if (!start)
            return refused;
        hints.timeStart = start;
        return std::nullopt;
    }
    case LayoutField::zone: {
        const std::optional<TimeZoneSetting> zone = zoneOf(text);
        if (!zone)
            return refused;
        choice.zone = zone;
        return std::nullopt;
    }
    case LayoutField::clock: {
        ClockCorrectionParse parsed = readClockCorrection(text);
        if (!parsed.correction)
            return LayoutFieldRefusal{field, parsed.problem};
        choice.clock = std::move(parsed.correction);
        return std::nullopt;
    }
    }
    return refused;
}

std::string layoutFieldText(const FileLayout& layout, const ClockCorrection& clock, LayoutField field)
{
    switch (field) {
    case LayoutField::encoding:
        return std::string(encodingName(layout.encoding));
    case LayoutField::skipLines:
        return std::to_string(std::max((layout.labelLine > 0 ? layout.labelLine : layout.dataLine) - 1, 0));
    case LayoutField::delimiter:
        return delimiterText(layout.delimiter);
    case LayoutField::fixedColumns:
        return columnSpansText(layout.fixedColumns);
    case LayoutField::decimal:
        return std::string(1, layout.decimalMark);
    case LayoutField::digitGroup:
        return std::string(digitGroupName(layout.digitGroup));
    case LayoutField::timeColumns:
        return columnNumbers(layout.timeColumns);
    case LayoutField::timePattern:
        return layout.timePattern ? layout.timePattern->text() : std::string();
    case LayoutField::timeStart:
        return layout.timeStart ? timeStartText(*layout.timeStart) : std::string();
    case LayoutField::zone:
        return zoneText(layout.zone);
    case LayoutField::clock:
        return clockCorrectionText(clock);
    }
    return {};
}

}  // namespace korvane
