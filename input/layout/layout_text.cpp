#include "input/layout/layout_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

#include "core/limits.h"
#include "core/text.h"
#include "input/layout/layout_field.h"
#include "input/layout/plain_format.h"

namespace korvane {

namespace {

// Read in both directions: quote() turns a value into its digit by index, unquote() turns a digit
// into its value by position. It holds upper case only, so unquote() raises letters before it
// looks them up.
constexpr std::string_view hexDigits = "0123456789ABCDEF";

// Control bytes become \xHH, so a label that holds a line feed (\x0A) still fits on one line of
// the layout. Bytes from 0x80 up pass unchanged, which leaves UTF-8 readable.
std::string quote(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        // Where char is signed, a UTF-8 byte would compare as negative, pass for a control
        // character and index hexDigits out of range; the unsigned value avoids that.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += hexDigits[byte >> 4];
            out += hexDigits[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

std::string_view roleName(ColumnRole role)
{
    switch (role) {
    case ColumnRole::time:
        return "time";
    case ColumnRole::channel:
        return "channel";
    case ColumnRole::text:
        return "text";
    case ColumnRole::counter:
        return "counter";
    case ColumnRole::ignored:
        return "ignored";
    case ColumnRole::otherTimestamp:
        return "other-timestamp";
    }
    return "channel";
}

std::optional<ColumnRole> roleFromName(std::string_view name)
{
    for (ColumnRole role : {ColumnRole::time, ColumnRole::channel, ColumnRole::text, ColumnRole::counter,
                            ColumnRole::ignored, ColumnRole::otherTimestamp})
        if (roleName(role) == name)
            return role;
    return std::nullopt;
}

// The layout stores 0 for a line that does not exist, and the text says "none" for it.
std::string lineNumber(int line)
{
    return line > 0 ? std::to_string(line) : "none";
}

// The whole text must be the number: "12a", an empty text and a value too large for int give
// nothing. A leading minus is accepted, so callers that want a line or column number test for at
// least 1 themselves.
std::optional<int> number(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// Reads a double-quoted string at the front of `text`, which moves past it.
std::optional<std::string> unquote(std::string_view& text)
{
    // On failure `text` stays where it was; it moves only once the closing quote is found.
    if (text.empty() || text.front() != '"')
        return std::nullopt;
    std::string out;
    std::size_t i = 1;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            // Skips the closing quote too, so the caller goes on with what follows the string.
            text.remove_prefix(i + 1);
            return out;
        }
        if (c != '\\') {
            out += c;
            ++i;
            continue;
        }
        // A backslash as the last character has nothing to escape, and reading on would pass the
        // end.
        if (i + 1 >= text.size())
            return std::nullopt;
        const char next = text[i + 1];
        if (next == '"' || next == '\\') {
            out += next;
            // Both hex digits must lie inside the text: with the backslash at i they stand at i +
            // 2 and i + 3. "\x0A" gives 0 * 16 + 10, a line feed.
            i += 2;
        } else if (next == 'x' && i + 3 < text.size()) {
            const std::size_t high =
                hexDigits.find(static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 2]))));
            const std::size_t low =
                hexDigits.find(static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 3]))));
            if (high == std::string_view::npos || low == std::string_view::npos)
                return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 4;
        } else {
            // An unknown escape is refused, not copied as it stands, so a mistyped one is
            // reported.
            return std::nullopt;
        }
    }
    // The text ran out before a closing quote.
    return std::nullopt;
}

std::optional<LayoutColumn> parseColumn(std::string_view value, std::string& error)
{
    LayoutColumn column;
    const std::size_t space = value.find_first_of(" \t");
    const std::optional<ColumnRole> role = roleFromName(value.substr(0, space));
    if (!role) {
        error = "a column's role is one of time, channel, text, counter, ignored";
        return std::nullopt;
    }
    column.role = *role;
    value = trim(space == std::string_view::npos ? std::string_view{} : value.substr(space));
    if (!value.empty() && value.front() == '"') {
        const std::optional<std::string> label = unquote(value);
        if (!label) {
            error = "a column's label is not closed with a double quote";
            return std::nullopt;
        }
        column.label = *label;
        value = trim(value);
    }
    // `keyword "text"` after the label: the unit, then what the header says of the column.
    const auto takeQuoted = [&value, &error](std::string_view keyword, std::string& into, const char* form) {
        if (value.substr(0, keyword.size()) != keyword)
            return true;
        value = trim(value.substr(keyword.size()));
        const std::optional<std::string> text = unquote(value);
        if (!text) {
            error = form;
            return false;
        }
        into = *text;
        value = trim(value);
        return true;
    };
    if (!takeQuoted("unit", column.unit, "a unit is written unit \"...\"") ||
        !takeQuoted("about", column.about, "what the header says of a column is written about \"...\""))
        return std::nullopt;
    if (!value.empty()) {
        error = "unexpected text after the column: " + std::string(value);
        return std::nullopt;
    }
    return column;
}

// The layout field a key of layout text names; nothing for the keys only a
// layout file holds (and skip-lines, which a file's label-line and data-line say).
std::optional<LayoutField> fieldOfKey(std::string_view key)
{
    for (LayoutField field : layoutFields)
        if (field != LayoutField::skipLines && layoutFieldKey(field) == key)
            return field;
    return std::nullopt;
}

// Puts the value a field was read as into the layout (or, for the clock
// correction, into what the file says beside it).
void takeField(FileLayout& layout, LayoutExtras& extras, std::optional<std::vector<int>>& timeColumns,
               LayoutField field, LayoutChoice& choice)
{
    LayoutHints& h = choice.hints;
    switch (field) {
    case LayoutField::encoding:
        layout.encoding = *h.encoding;
        break;
    case LayoutField::delimiter:
        layout.delimiter = *h.delimiter;
        break;
    case LayoutField::decimal:
        layout.decimalMark = *h.decimalMark;
        break;
    case LayoutField::digitGroup:
        layout.digitGroup = *h.digitGroup;
        break;
    case LayoutField::timeColumns:
        timeColumns = std::move(h.timeColumns);
        break;
    case LayoutField::timePattern:
        layout.timePattern = std::move(h.timePattern);
        break;
    case LayoutField::timeStart:
        layout.timeStart = h.timeStart;
        break;
    case LayoutField::zone:
        layout.zone = *choice.zone;
        break;
    case LayoutField::fixedColumns:
        layout.fixedColumns = std::move(*choice.fixedColumns);
        break;
    case LayoutField::clock:
        extras.clock = std::move(choice.clock);
        break;
    case LayoutField::skipLines:
        break;
    }
}

}  // namespace

std::string layoutText(const FileLayout& layout, const LayoutExtras& extras)
{
    std::string text = "# Korvane file layout: one key = value per line; --help explains the time pattern\n";
    auto put = [&text](std::string_view key, std::string_view value) {
        text.append(key);
        text += " = ";
        text.append(value);
        text += '\n';
    };
    put("kind", layout.kind == LayoutKind::plain ? "plain" : "detected");
    if (layout.kind == LayoutKind::plain)
        put("plain-format", plainFormatName(layout.plainFormat));
    const auto field = [&layout](LayoutField f) { return layoutFieldText(layout, ClockCorrection(), f); };
    put("encoding", field(LayoutField::encoding));
    put("label-line", lineNumber(layout.labelLine) +
                          (layout.labelLastLine > layout.labelLine ? "-" + std::to_string(layout.labelLastLine) : ""));
    put("units-line", lineNumber(layout.unitsLine));
    put("data-line", std::to_string(layout.dataLine));
    put("delimiter", field(LayoutField::delimiter));
    if (!layout.fixedColumns.empty())
        put("fixed-columns", field(LayoutField::fixedColumns));
    put("decimal", field(LayoutField::decimal));
    if (layout.digitGroup != DigitGroup::none)
        put("digit-group", field(LayoutField::digitGroup));
    put("trailing-delimiter", layout.trailingDelimiter ? "yes" : "no");
    put("time-columns", field(LayoutField::timeColumns));
    if (layout.timePattern)
        put("time-pattern", field(LayoutField::timePattern));
    if (layout.timeStart)
        put("time-start", field(LayoutField::timeStart));
    put("zone", field(LayoutField::zone));
    for (std::size_t c = 0; c < layout.columns.size(); ++c) {
        const LayoutColumn& column = layout.columns[c];
        std::string value(roleName(column.role));
        value += ' ';
        value += quote(column.label);
        if (!column.unit.empty())
            value += " unit " + quote(column.unit);
        if (!column.about.empty())
            value += " about " + quote(column.about);
        put("column." + std::to_string(c + 1), value);
    }
    if (extras.clock)
        put("clock", clockCorrectionText(*extras.clock));
    if (!extras.files.empty())
        put("files", extras.files);
    return text;
}

LayoutTextParse parseLayoutText(std::string_view text)
{
    FileLayout layout;
    LayoutExtras extras;
    std::map<std::string, int, std::less<>> seen;
    std::map<std::size_t, LayoutColumn> columns;
    std::optional<std::vector<int>> timeColumns;
    bool kindPlain = false;
    bool plainFormatSet = false;
    int lineNo = 0;
    auto failAt = [](int line, std::string why) {
        return LayoutTextParse{std::nullopt, "line " + std::to_string(line) + ": " + std::move(why), {}};
    };

    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = trim(text.substr(from, end - from));
        ++lineNo;
        from = end + 1;
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return failAt(lineNo, "expected key = value");
        const std::string_view key = trim(line.substr(0, equals));
        const std::string_view value = trim(line.substr(equals + 1));
        if (seen.count(key) > 0)
            return failAt(lineNo, std::string(1, '"').append(key).append("\" was given before, on line ") +
                                      std::to_string(seen.find(key)->second));
        seen.emplace(std::string(key), lineNo);

        if (key == "kind") {
            if (value != "plain" && value != "detected")
                return failAt(lineNo, "kind is plain or detected");
            kindPlain = value == "plain";
            layout.kind = kindPlain ? LayoutKind::plain : LayoutKind::detected;
        } else if (key == "plain-format") {
            const std::optional<DateFormat> format = plainFormatFromName(value);
            if (!format)
                return failAt(lineNo, "plain-format names a date format as the date-format box does, such as "
                                      "MM/DD/YYYY");
            layout.plainFormat = *format;
            plainFormatSet = true;
        } else if (key == "label-line" || key == "units-line" || key == "data-line") {
            int lineValue = 0;
            std::string_view first = value;
            if (const std::size_t dash = value.find('-');
                key == "label-line" && dash != std::string_view::npos && dash > 0) {
                // A label row over several lines: its first and last.
                const std::optional<int> last = number(trim(value.substr(dash + 1)));
                first = trim(value.substr(0, dash));
                const std::optional<int> from = number(first);
                if (!last || !from || *last <= *from || *last > limits::maxLayoutLine)
                    return failAt(lineNo, "label-line is a line number from 1 to " +
                                              std::to_string(limits::maxLayoutLine) +
                                              ", none, or the first and last line of labels that run over several, "
                                              "such as 1-3");
                layout.labelLastLine = *last;
            }
            if (value != "none" || key == "data-line") {
                const std::optional<int> n = number(first);
                if (!n || *n < 1 || *n > limits::maxLayoutLine)
                    return failAt(lineNo, std::string(key) + " is a line number from 1 to " +
                                              std::to_string(limits::maxLayoutLine) +
                                              (key == "data-line" ? "" : ", or none"));
                lineValue = *n;
            }
            (key == "label-line"   ? layout.labelLine
             : key == "units-line" ? layout.unitsLine
                                   : layout.dataLine) = lineValue;
        } else if (key == "trailing-delimiter") {
            if (value != "yes" && value != "no")
                return failAt(lineNo, "trailing-delimiter is yes or no");
            layout.trailingDelimiter = value == "yes";
        } else if (const std::optional<LayoutField> field = fieldOfKey(key)) {
            // The fields a user may settle are read as the options and the dialog read them.
            LayoutChoice choice;
            if (const std::optional<LayoutFieldRefusal> refusal = setLayoutField(choice, *field, value))
                return failAt(lineNo, std::string(key) + " is " + refusal->message());
            takeField(layout, extras, timeColumns, *field, choice);
        } else if (key == "files") {
            if (value.empty())
                return failAt(lineNo, "files is a glob of file names, such as roof-*.csv");
            extras.files = std::string(value);
        } else if (key.substr(0, 7) == "column.") {
            const std::optional<int> n = number(key.substr(7));
            if (!n || *n < 1 || static_cast<std::size_t>(*n) > limits::maxLineFields)
                return failAt(lineNo, "a column key is column.N with N from 1 to " +
                                          std::to_string(limits::maxLineFields) + " (the fields a data line holds)");
            std::string error;
            std::optional<LayoutColumn> column = parseColumn(value, error);
            if (!column)
                return failAt(lineNo, error);
            columns.emplace(static_cast<std::size_t>(*n - 1), std::move(*column));
        } else {
            return failAt(lineNo, "unknown key \"" + std::string(key) + "\"");
        }
    }

    auto fail = [&seen](std::string_view key, std::string why) {
        const auto at = seen.find(key);
        const int line = at == seen.end() ? 0 : at->second;
        return LayoutTextParse{
            std::nullopt, (line > 0 ? "line " + std::to_string(line) + ": " : std::string()) + std::move(why), {}};
    };
    if (!timeColumns)
        return fail("time-columns", "time-columns is missing");
    layout.timeColumns = *timeColumns;
    if (kindPlain && !plainFormatSet)
        return fail("kind", "a plain layout needs plain-format");
    if (!kindPlain && plainFormatSet)
        return fail("plain-format", "plain-format belongs to kind = plain");
    if (!kindPlain && !layout.timePattern)
        return fail("time-columns", "a detected layout needs time-pattern");
    if (kindPlain && layout.timePattern)
        return fail("time-pattern", "a plain layout reads its time with plain-format, not time-pattern");
    if (layout.timePattern && layout.timePattern->fieldCount() != layout.timeColumns.size())
        return fail("time-pattern", "time-pattern reads " + std::to_string(layout.timePattern->fieldCount()) +
                                        " fields but time-columns names " + std::to_string(layout.timeColumns.size()));
    if (layout.timePattern && layout.timePattern->readsElapsed() && !layout.timeStart)
        return fail("time-pattern", "a time-pattern of relative time (ELAPSED) needs time-start");
    if (layout.timeStart && !(layout.timePattern && layout.timePattern->readsElapsed()))
        return fail("time-start", "time-start belongs to a time-pattern of relative time (ELAPSED)");
    if (layout.digitGroup != DigitGroup::none && digitGroupChar(layout.digitGroup) == layout.decimalMark)
        return fail("digit-group", "digit-group is the decimal mark; digits are grouped with another mark");
    if (!layout.fixedColumns.empty() && layout.delimiter != whitespaceDelimiter)
        return fail("fixed-columns", "fixed-columns belongs to delimiter = space");
    if (layout.labelLine > 0 && layout.labelLine >= layout.dataLine)
        return fail("label-line", "label-line comes before data-line");
    if (layout.labelLastLine > 0 && layout.labelLastLine >= layout.dataLine)
        return fail("label-line", "the label row ends before data-line");
    if (layout.unitsLine > 0 &&
        (layout.unitsLine >= layout.dataLine || layout.unitsLine <= std::max(layout.labelLine, layout.labelLastLine)))
        return fail("units-line", "units-line comes between label-line and data-line");
    for (const auto& [index, column] : columns) {
        if (index != layout.columns.size())
            return fail("column." + std::to_string(index + 1),
                        "column." + std::to_string(layout.columns.size() + 1) + " is missing");
        layout.columns.push_back(column);
    }
    if (!layout.columns.empty()) {
        for (std::size_t c = 0; c < layout.columns.size(); ++c) {
            const bool listed = std::find(layout.timeColumns.begin(), layout.timeColumns.end(), static_cast<int>(c)) !=
                                layout.timeColumns.end();
            if (listed != (layout.columns[c].role == ColumnRole::time))
                return fail("column." + std::to_string(c + 1),
                            listed
                                ? "column " + std::to_string(c + 1) + " is in time-columns, so its role is time"
                                : "column " + std::to_string(c + 1) + " has the role time but is not in time-columns");
        }
        if (!layout.fixedColumns.empty() && layout.fixedColumns.size() != layout.columns.size())
            return fail("fixed-columns", "fixed-columns names " + std::to_string(layout.fixedColumns.size()) +
                                             " columns but the layout lists " + std::to_string(layout.columns.size()));
        for (int column : layout.timeColumns)
            if (static_cast<std::size_t>(column) >= layout.columns.size())
                return fail("time-columns", "time-columns names column " + std::to_string(column + 1) +
                                                " but the layout lists " + std::to_string(layout.columns.size()));
    }
    return LayoutTextParse{std::move(layout), {}, std::move(extras)};
}

}  // namespace korvane
