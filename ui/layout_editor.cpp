#include "ui/layout_editor.h"

#include <charconv>

#include "input/data_file_reader.h"
#include "input/read_ledger.h"
#include "input/records/field_splitter.h"
#include "input/records/fixed_columns.h"
#include "ui/loaded_layouts.h"

namespace korvane {

namespace {

// The result is a view into the caller's characters and must not outlive them. A line break is not
// cut and stays part of the text.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::optional<int> wholeNumber(std::string_view s, int most)
{
    int n = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), n);
    // from_chars stops at the first character that is no digit, so the end has to be checked too:
    // "12a" parses as 12 but is refused. A number too large for int comes back as an error, and a
    // leading plus sign is not accepted.
    if (s.empty() || error != std::errc() || end != s.data() + s.size() || n < 0 || n > most)
        return std::nullopt;
    return n;
}

// The value of `key` in layout text.
std::string keyValue(const std::string& text, std::string_view key)
{
    // The newline in front ties the match to the start of a line, so "zone" cannot match inside a
    // longer key. A key on the very first line is therefore not found.
    const std::string start = std::string("\n").append(key).append(" = ");
    const std::size_t at = text.find(start);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + start.size();
    // Without a closing newline find gives npos, and the count is still larger than what is left,
    // so substr takes the rest.
    return text.substr(from, text.find('\n', from) - from);
}

std::string delimiterText(char delimiter)
{
    if (delimiter == '\t')
        return "tab";
    if (delimiter == whitespaceDelimiter)
        return "space";
    return std::string(1, delimiter);
}

// The reverse of delimiterText. Tab and space need words because setField trims its text first: a
// typed blank or tab would arrive here empty and be refused.
std::optional<char> delimiterFromText(std::string_view text)
{
    if (text == "tab")
        return '\t';
    if (text == "space")
        return whitespaceDelimiter;
    // The size counts bytes, so a character that takes several bytes in UTF-8 is refused.
    if (text.size() == 1 && text != "\"" && (text[0] < '0' || text[0] > '9') && text[0] != '\r' && text[0] != '\n')
        return text[0];
    return std::nullopt;
}

std::optional<std::vector<int>> columnsFromText(std::string_view text)
{
    std::vector<int> columns;
    std::size_t at = 0;
    // The <= makes the loop look once more after a trailing comma, and once for empty text. Both
    // give an empty piece that wholeNumber refuses, so "1," is no list.
    while (at <= text.size()) {
        std::size_t comma = text.find(',', at);
        if (comma == std::string_view::npos)
            comma = text.size();
        const std::optional<int> n = wholeNumber(trimmed(text.substr(at, comma - at)), 10000);
        if (!n || *n < 1)
            return std::nullopt;
        // Users count columns from 1 and the layout from 0: "1, 3" becomes {0, 2}.
        columns.push_back(*n - 1);
        at = comma + 1;
    }
    return columns;
}

}  // namespace

std::optional<TimeZoneSetting> zoneFromText(std::string_view text)
{
    // The layout text's own reader decides, on a layout that is otherwise
    // complete, with the zone line replaced by the user's.
    FileLayout probe;
    probe.kind = LayoutKind::plain;
    probe.plainFormat = defaultDateFormat;
    probe.timeColumns = {0};
    std::string withZone = layoutText(probe);
    const std::size_t at = withZone.find("\nzone = ");
    // Erases from the start of the zone line up to and including its newline, so the text holds
    // just the one zone line added below.
    if (at != std::string::npos)
        withZone.erase(at + 1, withZone.find('\n', at + 1) - at);
    const LayoutTextParse zoned = parseLayoutText(withZone + "zone = " + std::string(text) + "\n");
    if (!zoned.layout)
        return std::nullopt;
    return zoned.layout->zone;
}

LayoutEditor::LayoutEditor(std::string path, FileReadSettings settings)
    : path_(std::move(path)), settings_(std::move(settings))
{
    if (settings_.layout) {
        layout_ = std::move(settings_.layout);
        // A moved-from optional still counts as holding a value. The reset leaves settings_
        // without a layout, which is how detect() later passes it on.
        settings_.layout.reset();
    } else {
        detect();
    }
}

void LayoutEditor::detect()
{
    LayoutDetection detection = detectFileLayout(path_, settings_);
    layout_ = std::move(detection.layout);
    notes_ = std::move(detection.notes);
    problem_ = layout_ ? std::string() : detection.refusal.message();
    if (layout_ && zone_)
        layout_->zone = *zone_;
    if (layout_ && fixedColumns_ && layout_->delimiter == whitespaceDelimiter &&
        (fixedColumns_->empty() || fixedColumns_->size() == layout_->columns.size()))
        layout_->fixedColumns = *fixedColumns_;
}

std::string LayoutEditor::field(LayoutField which) const
{
    if (which == LayoutField::clock)
        return clockCorrectionText(settings_.clock);
    if (!layout_)
        return {};
    const FileLayout& l = *layout_;
    switch (which) {
    case LayoutField::encoding:
        return std::string(encodingName(l.encoding));
    case LayoutField::skipLines:
        return std::to_string((l.labelLine > 0 ? l.labelLine : l.dataLine) - 1);
    case LayoutField::delimiter:
        return delimiterText(l.delimiter);
    case LayoutField::fixedColumns:
        return columnSpansText(l.fixedColumns);
    case LayoutField::decimal:
        return std::string(1, l.decimalMark);
    case LayoutField::timeColumns:
        return keyValue(layoutText(l), "time-columns");
    case LayoutField::timePattern:
        return l.timePattern ? l.timePattern->text() : std::string();
    case LayoutField::timeStart:
        return l.timeStart ? timeStartText(*l.timeStart) : std::string();
    case LayoutField::zone:
        return keyValue(layoutText(l), "zone");
    case LayoutField::clock:
        break;
    }
    return {};
}

bool LayoutEditor::setField(LayoutField which, std::string_view rawText)
{
    const std::string_view text = trimmed(rawText);
    auto refuse = [this](std::string why) {
        problem_ = std::move(why);
        return false;
    };
    LayoutHints& hints = settings_.hints;
    switch (which) {
    case LayoutField::encoding: {
        const auto encoding = encodingFromName(text);
        if (!encoding)
            return refuse("The encoding is utf-8, utf-8-bom, latin1, utf-16le or utf-16be.");
        hints.encoding = encoding;
        break;
    }
    case LayoutField::skipLines: {
        const auto lines = wholeNumber(text, 1000000);
        if (!lines)
            return refuse("The lines before the labels are a number from 0 to 1000000.");
        hints.skipLines = lines;
        break;
    }
    case LayoutField::delimiter: {
        const auto delimiter = delimiterFromText(text);
        if (!delimiter)
            return refuse("The delimiter is one character other than a digit or '\"', tab or space.");
        hints.delimiter = delimiter;
        break;
    }
    case LayoutField::fixedColumns: {
        // Said of the layout as it stands; no detection follows from it.
        std::vector<ColumnSpan> columns;
        if (!text.empty() && !parseColumnSpans(text, columns))
            return refuse("The fixed columns are the characters each column stands on, counted from 1, as rising "
                          "spans such as 1-10,12-19; empty for none.");
        if (layout_ && !columns.empty() && layout_->delimiter != whitespaceDelimiter)
            return refuse("Fixed columns belong to the delimiter space.");
        if (layout_ && !columns.empty() && columns.size() != layout_->columns.size())
            return refuse("The layout has " + std::to_string(layout_->columns.size()) +
                          " columns; the fixed columns name " + std::to_string(columns.size()) + ".");
        fixedColumns_ = columns;
        if (layout_)
            layout_->fixedColumns = std::move(columns);
        problem_.clear();
        return true;
    }
    case LayoutField::decimal:
        if (text != "." && text != ",")
            return refuse("The decimal mark is . or ,");
        hints.decimalMark = text.front();
        break;
    case LayoutField::timeColumns: {
        auto columns = columnsFromText(text);
        if (!columns)
            return refuse("The timestamp columns are column numbers from 1, separated by commas, such as 1,2.");
        hints.timeColumns = std::move(columns);
        break;
    }
    case LayoutField::timePattern: {
        TimePatternParse parsed = TimePattern::parse(text);
        if (!parsed.pattern)
            return refuse("The timestamp pattern is not one: " + parsed.error);
        hints.timePattern = std::move(parsed.pattern);
        break;
    }
    case LayoutField::timeStart: {
        std::optional<TimeStart> start = parseTimeStart(text);
        if (!start)
            return refuse("The start of relative times is a local date and time, " + std::string(timeStartForm) +
                          ", such as 2021-03-14 11:05:30.");
        hints.timeStart = start;
        break;
    }
    case LayoutField::zone: {
        const auto zone = zoneFromText(text);
        if (!zone)
            return refuse("The zone is wall-clock, in-timestamp, or an offset from UTC such as +01:00.");
        zone_ = zone;
        if (layout_)
            layout_->zone = *zone;
        problem_.clear();
        return true;
    }
    case LayoutField::clock: {
        ClockCorrectionParse parsed = readClockCorrection(text);
        if (!parsed.correction)
            return refuse("The clock correction is not one: " + parsed.problem);
        settings_.clock = std::move(*parsed.correction);
        problem_ = layout_ ? std::string() : problem_;
        return true;
    }
    }
    detect();
    return true;
}

bool LayoutEditor::load(std::string_view text)
{
    LayoutTextParse parsed = parseLayoutText(text);
    if (!parsed.layout) {
        problem_ = "That file is not a layout: " + parsed.error;
        return false;
    }
    layout_ = std::move(parsed.layout);
    settings_.hints = {};
    settings_.clock = parsed.extras.clock.value_or(ClockCorrection());
    zone_.reset();
    fixedColumns_.reset();
    notes_.clear();
    problem_.clear();
    loadedFiles_ = parsed.extras.files;
    return true;
}

std::string LayoutEditor::filesGlob() const
{
    return loadedFiles_.empty() ? fileNamePattern(baseName(path_)) : loadedFiles_;
}

std::string LayoutEditor::saveText() const
{
    if (!layout_)
        return {};
    LayoutExtras extras;
    // The correction is left out of the text when its kind is none; load() then falls back to the
    // default.
    if (settings_.clock.kind() != ClockCorrectionKind::none)
        extras.clock = settings_.clock;
    extras.files = filesGlob();
    return layoutText(*layout_, extras);
}

FileReadSettings LayoutEditor::readSettings(const ReadSettings& read) const
{
    // Starts from fresh settings, so the hints stay behind: the corrections reach the read through
    // the finished layout.
    FileReadSettings s;
    s.read = read;
    s.layout = layout_;
    s.clock = settings_.clock;
    return s;
}

std::vector<std::string> LayoutEditor::sampleLedger() const
{
    if (!layout_)
        return {};
    return ledgerLines(readFileSample(path_, readSettings(ReadSettings{})));
}

}  // namespace korvane
