#include "input/layout/detect_layout.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <memory>

#include "core/date_time_names.h"
#include "core/option_ref.h"
#include "core/text.h"
#include "input/fields/field_splitter.h"
#include "input/labels/repeated_labels.h"
#include "input/layout/column_roles.h"
#include "input/layout/elapsed_time.h"
#include "input/layout/fixed_column_search.h"
#include "input/layout/header_rows.h"
#include "input/layout/layout_sample.h"
#include "input/layout/number_marks.h"
#include "input/layout/other_timestamps.h"
#include "input/layout/plain_format.h"
#include "input/layout/quoted_lines.h"
#include "input/layout/row_traits.h"
#include "input/layout/timestamp_search.h"

namespace korvane {

namespace {

// What detection with one delimiter found.
struct Attempt {
    std::optional<FileLayout> layout;
    std::vector<LogLine> notes;
    std::optional<LogLine> orderGuess;  // also among the notes
    std::optional<LogLine> closeCall;   // also among the notes
    bool closeCallInOtherColumns = false;
    std::optional<LogLine> repeatedTimes;    // also among the notes
    std::optional<LogLine> twelveHourClock;  // also among the notes
    std::vector<LogLine> numberNotes;        // of the decimal and group marks; also among the notes
    // A column of hexadecimal codes holds numbers, which a plain layout would take as decimal readings.
    bool codeNumbers = false;
    LayoutRefusal refusal;
    // How well the delimiter splits the data: the numbers read in channel columns.
    std::size_t quality = 0;
    // The times the timestamp gives, for checking a plain format against them.
    std::vector<std::optional<std::int64_t>> headTimes;
    std::vector<std::optional<std::int64_t>> tailTimes;
};

LayoutDetection refuse(std::string reason, std::string option = {})
{
    LayoutDetection detection;
    detection.refusal = {std::move(reason), std::move(option)};
    return detection;
}

// The number of fields most non-blank lines have (two at least), and how many lines have it.
std::pair<std::size_t, std::size_t> usualFieldCount(const FieldTable& table, const std::vector<std::string_view>& lines,
                                                    std::size_t firstLine)
{
    std::map<std::size_t, std::size_t> counts;
    for (std::size_t i = firstLine; i < table.lineCount(); ++i)
        if (!isBlankLine(lines[i]) && table.fieldCount(i) >= 2)
            ++counts[table.fieldCount(i)];
    std::pair<std::size_t, std::size_t> best{0, 0};
    for (const auto& [count, lineCount] : counts)
        if (lineCount > best.second)
            best = {count, lineCount};
    return best;
}

// A delimiter to try, with the head's lines split by it.
struct DelimiterTrial {
    char delimiter;
    FieldTable head;
    // The sample with its quoted fields that hold line ends joined into one
    // line each, as this delimiter splits them; none where there are none.
    std::shared_ptr<const QuotedLineJoin> joined;

    const SampleText& text(const SampleText& sample) const { return joined ? joined->text : sample; }
};

DelimiterTrial trialOf(const SampleText& text, char delimiter)
{
    std::shared_ptr<const QuotedLineJoin> joined = joinQuotedLineEnds(text, delimiter);
    FieldTable table(joined ? joined->text.head : text.head, delimiter);
    return {delimiter, std::move(table), std::move(joined)};
}

// The delimiters that split some lines into two fields or more, in the
// order in which they win a tie: tab, semicolon (both chosen where the comma
// is the decimal mark), comma, white space.
std::vector<DelimiterTrial> delimiterTrials(const SampleText& text, std::size_t firstLine)
{
    std::vector<DelimiterTrial> trials;
    const std::string_view head = text.headText;
    for (char delimiter : {'\t', ';', ',', '|', whitespaceDelimiter}) {
        const bool present = delimiter == whitespaceDelimiter ? head.find_first_of(" \t") != std::string_view::npos
                                                              : head.find(delimiter) != std::string_view::npos;
        if (!present)
            continue;
        DelimiterTrial trial = trialOf(text, delimiter);
        if (usualFieldCount(trial.head, trial.text(text).head, firstLine).second > 0)
            trials.push_back(std::move(trial));
    }
    return trials;
}

// The number of fields most data lines have.
std::size_t dataFieldCount(const DataLines& data)
{
    std::map<std::size_t, std::size_t> counts;
    data.forEach([&](std::span<const std::string_view> fields) { ++counts[fields.size()]; });
    std::pair<std::size_t, std::size_t> best{0, 0};
    for (const auto& [count, lines] : counts)
        if (lines > best.second)
            best = {count, lines};
    return best.first;
}

// Labels paired with the data's fields where the label row names the
// timestamp with another number of fields than it has: "Date" over a date
// and a time (the labels after it belong one field further on), or "Date"
// and "Time" over one field of both (the labels after them belong one field
// earlier). Then one label per data field.
void alignLabels(HeaderRows& rows, const std::vector<int>& timeColumns, std::size_t dataFields)
{
    auto names = [&rows](std::size_t c) {
        return c < rows.labels.size() &&
               (namesTime(rows.labels[c]) || timePartOfLabel(rows.labels[c]) != TimePartName::none);
    };
    auto move = [&rows](std::size_t at, bool insert) {
        for (std::vector<std::string>* list : {&rows.labels, &rows.units}) {
            if (at > list->size())
                continue;
            if (insert)
                list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), std::string());
            else if (at < list->size())
                list->erase(list->begin() + static_cast<std::ptrdiff_t>(at));
        }
    };
    if (rows.labelLine && !rows.labelsPlaced && timeColumns.size() == 2 && rows.labelFieldCount + 1 == dataFields) {
        const auto first = static_cast<std::size_t>(std::min(timeColumns[0], timeColumns[1]));
        const auto second = static_cast<std::size_t>(std::max(timeColumns[0], timeColumns[1]));
        if (second == first + 1 && names(first) && !names(second))
            move(second, true);
    }
    if (rows.labelLine && !rows.labelsPlaced && timeColumns.size() == 1 && rows.labelFieldCount == dataFields + 1) {
        const auto column = static_cast<std::size_t>(timeColumns[0]);
        if (names(column) && names(column + 1))
            move(column + 1, false);
    }
    rows.labels.resize(dataFields);
    rows.units.resize(dataFields);
}

// Whether the label row names a date or time over the timestamp.
bool namesTimeOver(const HeaderRows& rows, const std::vector<int>& timeColumns)
{
    for (int column : timeColumns)
        if (static_cast<std::size_t>(column) < rows.labels.size() &&
            namesTime(rows.labels[static_cast<std::size_t>(column)]))
            return true;
    return false;
}

// A label row split on another delimiter than its data (Date,Time,T1,T2 over
// lines split at semicolons): the row right above the data, when another
// delimiter splits it into about as many labels as the data has fields.
std::optional<HeaderRows> labelsOnOwnDelimiter(const SampleText& text, const HeaderQuery& query, bool mustNameTime)
{
    // Blank rows and rows that describe the columns may stand between the labels and the data.
    std::size_t line = query.dataLine;
    while (line > query.firstLine && (isBlankLine(text.head[line - 1]) || describesColumns(query, line - 1)))
        --line;
    if (line == query.firstLine || query.delimiter == whitespaceDelimiter)
        return std::nullopt;
    --line;
    const std::span<const std::string_view> row(&text.head[line], 1);
    for (char delimiter : {',', ';', '\t', '|'}) {
        if (delimiter == query.delimiter)
            continue;
        const FieldTable fields(row, delimiter);
        const std::size_t count = fields.fieldCount(0);
        if (count < 2 || count > query.fieldCount + 1 || !isLabelLike(fields.fields(0)))
            continue;
        // A shorter row names the first columns: it must name the time where the timestamp stands.
        const auto timeColumn = static_cast<std::size_t>(query.timeColumns->front());
        if ((mustNameTime || count + 1 < query.fieldCount) && !namesTime(fields.field(0, timeColumn)))
            continue;
        HeaderRows rows;
        rows.labelLine = line;
        rows.labelFieldCount = count;
        for (std::string_view field : fields.fields(0))
            rows.labels.push_back(unquoteField(field));
        rows.labels.resize(std::max(count, query.fieldCount));
        rows.units.assign(rows.labels.size(), std::string());
        // Group and type rows between it and the data stay with the columns.
        for (std::size_t i = line + 1; i < query.dataLine; ++i) {
            const auto between = query.head->fields(i);
            if (isBlankLine(text.head[i]) || isUnitsRow(between) || isSeparatorRow(between) || isProcessingRow(between))
                continue;
            std::vector<std::string> described;
            for (std::string_view field : between)
                described.push_back(unquoteField(field));
            rows.describing.push_back(std::move(described));
        }
        return rows;
    }
    return std::nullopt;
}

// Lines at the top of the data that write the timestamp's neighbouring
// fields as one ("13.03.2021 04:31:57" over lines of "13.03.2021;04:31:57")
// are data, not preamble.
void takeJoinedTimestampLines(TimestampFinding& finding, const FieldTable& head, const SampleText& text,
                              std::size_t firstLine)
{
    const std::vector<int>& columns = finding.columns;
    for (std::size_t i = 1; i < columns.size(); ++i)
        if (columns[i] != columns[i - 1] + 1)
            return;
    const std::optional<TimePattern> joined = joinedFields(finding.pattern);
    if (!joined)
        return;
    const auto column = static_cast<std::size_t>(columns.front());
    std::size_t line = finding.dataLine;
    while (line > firstLine && !isBlankLine(text.head[line - 1]) && joined->read(head.field(line - 1, column)))
        --line;
    finding.dataLine = line;
}

// The whole numbers of one column on every sample data line, or nothing
// where a line holds anything else there.
std::optional<std::vector<int>> wholeNumbersOf(const DataLines& data, std::size_t column)
{
    std::vector<int> values;
    bool whole = true;
    data.forEach([&](std::span<const std::string_view> fields) {
        std::string_view field = column < fields.size() ? fields[column] : std::string_view();
        while (!field.empty() && field.front() == ' ')
            field.remove_prefix(1);
        while (!field.empty() && field.back() == ' ')
            field.remove_suffix(1);
        int value = -1;
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        whole = whole && !field.empty() && error == std::errc() && end == field.data() + field.size() && value >= 0;
        values.push_back(value);
    });
    if (!whole || values.empty())
        return std::nullopt;
    return values;
}

// The pattern field that reads a column the label row names as a part of
// the time, right after a timestamp that lacks that part: an hour after a
// date, a time of day written as one number (930, 1800) after a date,
// minutes after hours, seconds after minutes. Empty where the column's
// numbers do not all fit that part.
std::string timePartField(const TimePattern& pattern, TimePartName part, const std::vector<int>& values)
{
    auto all = [&values](auto fits) { return std::all_of(values.begin(), values.end(), fits); };
    const std::string& text = pattern.text();
    const bool readsMinutes = text.find('m') != std::string::npos;
    if (!pattern.readsTime()) {
        if (part == TimePartName::hour && all([](int v) { return v <= 24; }))
            return "h";
        if ((part == TimePartName::timeOfDay || part == TimePartName::hour) &&
            all([](int v) { return v <= 2400 && v % 100 < 60; }) && !all([](int v) { return v <= 24; }))
            return "HHMM";
        return {};
    }
    if (!readsMinutes && part == TimePartName::minute && all([](int v) { return v <= 59; }))
        return "m";
    if (readsMinutes && !pattern.readsSeconds() && part == TimePartName::second && all([](int v) { return v <= 59; }))
        return "s";
    return {};
}

// The pattern field that reads a column that continues the timestamp by
// what it holds on every sample line: a zone (CET, Z, +01:00) after a time
// without one, or a 12-hour clock's marker (a.m., PM) after an hour without
// one, as a file aligned by spaces writes them in fields of their own.
std::string markerField(const TimePattern& pattern, const DataLines& data, std::size_t column)
{
    if (!pattern.readsTime() || pattern.readsEpoch() || pattern.readsElapsed())
        return {};
    const bool hasMeridiem = pattern.text().find("AM") != std::string::npos;
    bool zones = !pattern.readsZone();
    bool meridiems = !hasMeridiem;
    bool any = false;
    data.forEach([&](std::span<const std::string_view> fields) {
        const std::string_view field = trim(column < fields.size() ? fields[column] : std::string_view());
        any = true;
        std::size_t at = 0;
        zones = zones && !field.empty() && readZone(field, at) && at == field.size();
        std::string lowered;
        for (char c : field)
            lowered += lower(c);
        meridiems = meridiems && (lowered == "a" || lowered == "p" || lowered == "am" || lowered == "pm" ||
                                  lowered == "a.m." || lowered == "p.m.");
    });
    if (!any)
        return {};
    if (zones)
        return "Z";
    if (meridiems && (pattern.text().find('h') != std::string::npos))
        return "AM";
    return {};
}

// Time spread over columns: every column the label row names as the next
// part of the time, right after the timestamp, takes part in it when each
// sample line holds a fitting number there ("Date;Hour", "Date,Time" over
// 930, "... Minute,Second"), and so does a column of zones or of a 12-hour
// clock's markers right after it.
void takeTimePartColumns(TimestampFinding& finding, const HeaderRows& rows, const DataLines& data,
                         const FieldTable& head, const FieldTable& tail)
{
    const std::size_t before = finding.columns.size();
    while (!finding.columns.empty() && !finding.pattern.readsEpoch() && !finding.pattern.readsElapsed()) {
        const auto column = static_cast<std::size_t>(finding.columns.back()) + 1;
        if (const std::string marker = markerField(finding.pattern, data, column); !marker.empty()) {
            if (TimePatternParse extended = TimePattern::parse(finding.pattern.text() + "|" + marker);
                extended.pattern) {
                finding.pattern = std::move(*extended.pattern);
                finding.columns.push_back(static_cast<int>(column));
                continue;
            }
        }
        if (column >= rows.labels.size())
            break;
        const TimePartName part = timePartOfLabel(rows.labels[column]);
        const std::optional<std::vector<int>> values =
            part == TimePartName::none ? std::nullopt : wholeNumbersOf(data, column);
        if (!values)
            break;
        const std::string field = timePartField(finding.pattern, part, *values);
        TimePatternParse extended = TimePattern::parse(finding.pattern.text() + "|" + field);
        if (field.empty() || !extended.pattern)
            break;
        finding.pattern = std::move(*extended.pattern);
        finding.columns.push_back(static_cast<int>(column));
    }
    if (finding.columns.size() != before)
        rereadTimes(finding, head, tail);
}

TimeZoneSetting zoneOf(const TimePattern& pattern, const std::vector<int>& timeColumns,
                       const std::vector<std::string>& labels)
{
    if (pattern.readsZone())
        return {ZoneRule::inTimestamp, 0};
    for (int column : timeColumns) {
        const auto c = static_cast<std::size_t>(column);
        if (c < labels.size())
            if (const std::optional<std::int32_t> offset = zoneOfLabel(labels[c]))
                return {ZoneRule::fixedOffset, *offset};
    }
    return {};
}

// Channels whose labels repeat, told apart by a device or group row between
// the labels and the data: the row's text goes before the label
// ("Station A.Temp"). The first such row that makes them all distinct is taken.
void putGroupsBeforeRepeats(std::vector<std::string>& labels, const std::vector<std::vector<std::string>>& rows,
                            std::vector<LogLine>& notes)
{
    std::map<std::string, std::size_t> seen;
    for (const std::string& label : labels)
        if (!label.empty())
            ++seen[label];
    auto repeated = [&](std::size_t c) { return !labels[c].empty() && seen[labels[c]] > 1; };
    bool any = false;
    for (std::size_t c = 0; c < labels.size(); ++c)
        any = any || repeated(c);
    if (!any)
        return;
    for (const std::vector<std::string>& row : rows) {
        std::vector<std::string> named = labels;
        std::map<std::string, std::size_t> count;
        bool complete = true;
        for (std::size_t c = 0; c < labels.size(); ++c) {
            if (!repeated(c))
                continue;
            const std::string group = c < row.size() ? row[c] : std::string();
            complete = complete && !group.empty();
            named[c] = group + "." + labels[c];
        }
        for (const std::string& label : named)
            if (!label.empty())
                ++count[label];
        for (const auto& [label, n] : count)
            complete = complete && n == 1;
        if (!complete)
            continue;
        labels = std::move(named);
        notes.push_back({Severity::note, "Repeated labels are told apart by the group row above the data, "
                                         "named \"<group>.<label>\"."});
        return;
    }
}

// What the describing rows say of column `c`, joined: "Station A, Analog".
std::string aboutColumn(const std::vector<std::vector<std::string>>& rows, std::size_t c)
{
    std::string about;
    for (const std::vector<std::string>& row : rows)
        if (c < row.size() && !row[c].empty())
            about += (about.empty() ? "" : ", ") + row[c];
    return about;
}

// Every channel keeps a label of its own: a repeated label is numbered
// ("Usage (2)"), and channels the label row does not reach, named by their
// field number, are named in a warning.
void nameColumnsApart(FileLayout& layout, const HeaderRows& rows, std::vector<LogLine>& notes)
{
    std::vector<std::string> labels;
    for (const LayoutColumn& column : layout.columns)
        labels.push_back(column.role == ColumnRole::channel ? column.label : std::string());
    putGroupsBeforeRepeats(labels, rows.describing, notes);
    for (LogLine& warning : nameRepeatedLabels(labels))
        notes.push_back(std::move(warning));
    for (std::size_t c = 0; c < labels.size(); ++c)
        if (!labels[c].empty())
            layout.columns[c].label = labels[c];
    if (!rows.labelLine)
        return;
    // Labels placed by where they stand may leave any column without one; others name the first columns.
    std::size_t named = rows.labelsPlaced ? 0 : rows.labelFieldCount;
    std::vector<std::string> unnamed;
    for (std::size_t c = 0; c < layout.columns.size(); ++c) {
        const bool labelled =
            rows.labelsPlaced ? c < rows.labels.size() && !rows.labels[c].empty() : c < rows.labelFieldCount;
        if (rows.labelsPlaced && labelled)
            ++named;
        if (!labelled && layout.columns[c].role == ColumnRole::channel)
            unnamed.push_back(layout.columns[c].label);
    }
    if (unnamed.empty())
        return;
    const std::string where = rows.labelsPlaced ? " under no label" : " after them";
    notes.push_back({Severity::warning,
                     "The label row names " + std::to_string(named) + " of the " +
                         std::to_string(layout.columns.size()) + " fields of a data line; " +
                         (unnamed.size() == 1 ? "the channel" + where + " is named \"" + unnamed[0] + "\""
                                              : std::to_string(unnamed.size()) + " channels" + where + " are named \"" +
                                                    unnamed.front() + "\" to \"" + unnamed.back() + "\"") +
                         "."});
}

// Whether a finding reads at least as many data lines as another.
bool readsAtLeast(const TimestampFinding& a, const TimestampFinding& b)
{
    auto reads = [](const TimestampFinding& f) {
        std::size_t count = 0;
        for (std::size_t i = f.dataLine; i < f.headTimes.size(); ++i)
            count += f.headTimes[i].has_value();
        for (const auto& time : f.tailTimes)
            count += time.has_value();
        return count;
    };
    return reads(a) >= reads(b);
}

Attempt detectWith(const SampleText& text, const DelimiterTrial& trial, const LayoutSample& sample,
                   TextEncoding encoding, std::size_t firstLine, LineOrder order)
{
    Attempt attempt;
    const char delimiter = trial.delimiter;
    const FieldTable& head = trial.head;
    const FieldTable tail(text.tail, delimiter);
    const LayoutHints& hints = sample.hints;

    // The usual field count picks the lines whose values suggest patterns;
    // where it finds nothing, the next most usual counts are tried.
    auto searchTimestamp = [&](const FieldTable& head, const FieldTable& tail) {
        std::map<std::size_t, std::size_t> counts;
        for (std::size_t i = firstLine; i < head.lineCount(); ++i)
            if (!isBlankLine(text.head[i]))
                ++counts[head.fieldCount(i)];
        std::vector<std::pair<std::size_t, std::size_t>> byLines(counts.begin(), counts.end());
        std::stable_sort(byLines.begin(), byLines.end(), [](auto a, auto b) { return a.second > b.second; });
        if (byLines.size() > 3)
            byLines.resize(3);

        TimestampSearch search;
        for (const auto& [fieldCount, lineCount] : byLines) {
            const LabelLikeRows labelLike(head, delimiter, fieldCount);
            TimestampQuery query;
            query.headLines = &text.head;
            query.tailLines = &text.tail;
            query.head = &head;
            query.tail = &tail;
            query.firstLine = firstLine;
            query.fieldCount = fieldCount;
            query.labelLike = &labelLike;
            query.order = formatDayMonthOrder(sample.selectedFormat);
            query.orderNamedByUser = hints.dateFormatNamed;
            query.hintColumns = hints.timeColumns ? &*hints.timeColumns : nullptr;
            query.hintPattern = hints.timePattern ? &*hints.timePattern : nullptr;
            query.wholeFile = sample.headIsWholeFile;
            query.lineOrder = order;
            // Counts of seconds since a start, where no column reads as a timestamp (or the user says so).
            const bool elapsedNamed = hints.timePattern && hints.timePattern->readsElapsed();
            TimestampSearch found = elapsedNamed ? TimestampSearch{} : findTimestamp(query);
            if (!found.finding) {
                if (std::optional<TimestampFinding> elapsed = findElapsedTime(query, hints.timeStart)) {
                    found.finding = std::move(elapsed);
                } else if (elapsedNamed) {
                    found.reason = "the time pattern " + hints.timePattern->text() +
                                   " reads no column whose counts rise on every data line";
                    found.option = "check " + optionRef("time-pattern") + " and " + optionRef("time-columns");
                }
            }
            if (found.finding) {
                search = std::move(found);
                break;
            }
            if (search.reason.empty())
                search = std::move(found);
        }
        return search;
    };
    TimestampSearch search = searchTimestamp(head, tail);
    // Whitespace-aligned columns: lines with blank cells split by where their fields stand, and the
    // timestamp looked for again in them (a blank cell before it moved its fields).
    FixedColumnSplit fixed;
    if (delimiter == whitespaceDelimiter && search.finding) {
        const TimestampFinding& first = *search.finding;
        fixed =
            splitAtFixedColumns({&text, &head, &tail, first.dataLine, &first.headTimes, &first.tailTimes, firstLine});
        if (!fixed.columns.empty()) {
            TimestampSearch placed = searchTimestamp(fixed.head, fixed.tail);
            if (placed.finding && readsAtLeast(*placed.finding, first))
                search = std::move(placed);
        }
    }
    const FieldTable& headFields = fixed.columns.empty() ? head : fixed.head;
    const FieldTable& tailFields = fixed.columns.empty() ? tail : fixed.tail;
    if (!search.finding) {
        attempt.refusal = {search.reason.empty() ? "no line splits into fields" : search.reason, search.option};
        return attempt;
    }
    TimestampFinding& finding = *search.finding;
    if (finding.pattern.readsElapsed() && !finding.timeStart) {
        attempt.refusal = {"column " + std::to_string(finding.columns.front() + 1) +
                               " counts time since a start that the file does not give",
                           "give the start with " + optionRef("time-start")};
        return attempt;
    }
    takeJoinedTimestampLines(finding, headFields, text, firstLine);

    DataLines data;
    data.head = &headFields;
    data.tail = &tailFields;
    data.dataLine = finding.dataLine;
    data.headTimes = &finding.headTimes;
    data.tailTimes = &finding.tailTimes;
    data.timeColumns = &finding.columns;
    const std::size_t dataFields = dataFieldCount(data);
    const LabelLikeRows labelLike(headFields, delimiter, dataFields);

    HeaderQuery headerQuery;
    headerQuery.lines = &text.head;
    headerQuery.head = &headFields;
    headerQuery.fixedColumns = fixed.columns.empty() ? nullptr : &fixed.columns;
    headerQuery.delimiter = delimiter;
    headerQuery.firstLine = firstLine;
    headerQuery.dataLine = finding.dataLine;
    headerQuery.fieldCount = dataFields;
    headerQuery.timeColumns = &finding.columns;
    headerQuery.labelLike = &labelLike;
    HeaderRows rows = findHeaderRows(headerQuery);
    // A label row on another delimiter that names the time wins over rows
    // on the data's delimiter that do not.
    if (!rows.labelLine || !namesTimeOver(rows, finding.columns))
        if (std::optional<HeaderRows> own = labelsOnOwnDelimiter(text, headerQuery, rows.labelLine.has_value()))
            rows = std::move(*own);
    if (!hints.timeColumns && !hints.timePattern)
        takeTimePartColumns(finding, rows, data, head, tail);
    if (rows.labelLine && rows.otherLabelLine)
        finding.notes.push_back(
            {Severity::warning, "line " + std::to_string(*rows.otherLabelLine + 1) +
                                    " could name the columns as well as line " + std::to_string(*rows.labelLine + 1) +
                                    ", which was taken; to take the other, give " +
                                    optionRef("label-line", std::to_string(*rows.otherLabelLine + 1))});
    alignLabels(rows, finding.columns, dataFields);

    bool trailing = endsWithDelimiter(data, delimiter);
    // A last column with a label of its own is a column that happens to be empty.
    if (trailing && rows.labelLine && rows.labelFieldCount == dataFields && !rows.labels.back().empty())
        trailing = false;
    const std::size_t columnCount = trailing ? dataFields - 1 : dataFields;

    NumberMarks marks = chooseNumberMarks(data, delimiter, rows.labels, {hints.decimalMark, hints.digitGroup});
    finding.notes.insert(finding.notes.end(), marks.warnings.begin(), marks.warnings.end());
    attempt.numberNotes = std::move(marks.warnings);
    const char decimalMark = marks.decimal;
    const std::vector<ColumnFinding> roles =
        findColumnRoles(data, columnCount, decimalMark, marks.group, rows.labels, rows.units);
    std::size_t texts = 0;
    for (std::size_t c = 0; c < roles.size(); ++c) {
        const ColumnFinding& role = roles[c];
        texts += role.role == ColumnRole::text;
        if (role.role == ColumnRole::channel)
            attempt.quality += role.numbers;
        attempt.codeNumbers = attempt.codeNumbers || (role.hexCodes && role.numbers > 0);
        if (role.hexCodes && role.numbers > 0)
            finding.notes.push_back(
                {Severity::note, "column " + std::to_string(c + 1) +
                                     (c < rows.labels.size() && !rows.labels[c].empty() ? " \"" + rows.labels[c] + "\""
                                                                                        : std::string()) +
                                     " holds codes in hexadecimal digits, not decimal readings: "
                                     "its numbers are read past with the rest of it"});
    }
    // Runs of white space that leave no number beside the timestamp, only
    // text, have split the lines where their delimiter does not: such a
    // reading would keep the timestamp and lose the rest.
    if (delimiter == whitespaceDelimiter && attempt.quality == 0 && texts > 0) {
        attempt.refusal = {"the timestamp reads as " + finding.pattern.text() + " in " +
                               (finding.columns.size() == 1 ? "column " : "columns ") +
                               std::to_string(finding.columns.front() + 1) + ", but no column beside it holds a number",
                           "name the delimiter with " + optionRef("delimiter") + ", or the layout with " +
                               optionRef("layout")};
        return attempt;
    }

    FileLayout layout;
    layout.kind = LayoutKind::detected;
    layout.encoding = encoding;
    layout.labelLine = rows.labelLine ? static_cast<int>(*rows.labelLine) + 1 : 0;
    layout.unitsLine = rows.unitsLine ? static_cast<int>(*rows.unitsLine) + 1 : 0;
    layout.dataLine = static_cast<int>(finding.dataLine) + 1;
    layout.delimiter = delimiter;
    if (fixed.columns.size() == columnCount)
        layout.fixedColumns = fixed.columns;
    layout.decimalMark = decimalMark;
    layout.digitGroup = marks.group;
    layout.trailingDelimiter = trailing;
    layout.timeColumns = finding.columns;
    layout.timePattern = finding.pattern;
    layout.timeStart = finding.timeStart;
    layout.zone = zoneOf(finding.pattern, finding.columns, rows.labels);
    for (std::size_t c = 0; c < columnCount; ++c) {
        LayoutColumn column;
        column.role = roles[c].role;
        column.label = c < rows.labels.size() ? rows.labels[c] : std::string();
        if (!rows.labelLine || (column.label.empty() && column.role == ColumnRole::channel))
            column.label = defaultColumnLabel(sample.fileName, c);
        if (column.role != ColumnRole::time) {
            column.about = aboutColumn(rows.describing, c);
            column.unit = c < rows.units.size() ? rows.units[c] : std::string();
            if (column.unit.empty() && rows.labelLine)
                column.unit = unitOfLabel(column.label);
            if (column.unit.empty())
                column.unit = roles[c].cellUnit;
        }
        layout.columns.push_back(std::move(column));
    }
    for (const OtherTimestamp& other : findOtherTimestamps(data, finding.pattern, roles)) {
        finding.notes.push_back(otherTimestampWarning(other, rows.labels, finding.columns));
        for (int column : other.columns)
            layout.columns[static_cast<std::size_t>(column)].role = ColumnRole::otherTimestamp;
        for (int column : other.channels)
            layout.columns[static_cast<std::size_t>(column)].role = ColumnRole::otherTimestamp;
    }
    nameColumnsApart(layout, rows, finding.notes);
    attempt.layout = std::move(layout);
    attempt.notes = std::move(finding.notes);
    attempt.orderGuess = std::move(finding.orderGuess);
    attempt.closeCall = std::move(finding.closeCall);
    attempt.closeCallInOtherColumns = finding.closeCallInOtherColumns;
    attempt.repeatedTimes = std::move(finding.repeatedTimes);
    attempt.twelveHourClock = std::move(finding.twelveHourClock);
    attempt.headTimes = std::move(finding.headTimes);
    attempt.tailTimes = std::move(finding.tailTimes);
    return attempt;
}

// A file of labels and nothing else, the first of them naming the date and
// time: plain, with the labels after those names as its channels.
std::optional<FileLayout> labelsOnlyLayout(const SampleText& text, const LayoutSample& sample, TextEncoding encoding)
{
    if (!sample.headIsWholeFile || text.head.empty() || isBlankLine(text.head[0]))
        return std::nullopt;
    for (std::size_t i = 1; i < text.head.size(); ++i)
        if (!isBlankLine(text.head[i]))
            return std::nullopt;
    if (plainFormatName(sample.selectedFormat).empty())
        return std::nullopt;
    char delimiter = sample.hints.delimiter.value_or('\0');
    for (char candidate : {',', ';', '\t'})
        if (delimiter == '\0' && text.head[0].find(candidate) != std::string_view::npos)
            delimiter = candidate;
    if (delimiter == '\0')
        return std::nullopt;
    const FieldTable header(std::span(text.head.data(), 1), delimiter);
    FileLayout layout;
    layout.kind = LayoutKind::plain;
    layout.plainFormat = sample.selectedFormat;
    layout.encoding = encoding;
    layout.labelLine = 1;
    layout.dataLine = 2;
    layout.delimiter = delimiter;
    bool leading = true;
    for (std::string_view field : header.fields(0)) {
        LayoutColumn column;
        column.label = unquoteField(field);
        leading = leading && isDateTimeName(column.label);
        column.role = leading ? ColumnRole::time : ColumnRole::channel;
        if (leading)
            layout.timeColumns.push_back(static_cast<int>(layout.columns.size()));
        else
            column.unit = unitOfLabel(column.label);
        layout.columns.push_back(std::move(column));
    }
    if (layout.timeColumns.empty())
        return std::nullopt;
    return layout;
}

// The plain layout of a file whose labels stand on line 1 and whose lines
// begin with a timestamp that one of the thirteen formats reads on every
// sample line exactly as the detected timestamp reads it: only a timestamp
// read by content vouches for the times that a format's fixed positions give.
std::optional<FileLayout> plainLayout(const SampleText& text, const LayoutSample& sample, const Attempt& detected,
                                      LineOrder order, std::vector<LogLine>& transcript)
{
    const LayoutHints& hints = sample.hints;
    if (!detected.layout || hints.skipLines.value_or(0) != 0 || hints.timeColumns || hints.timePattern ||
        (hints.decimalMark && *hints.decimalMark != '.'))
        return std::nullopt;
    const FileLayout& found = *detected.layout;
    const bool timestampFirst =
        found.timeColumns.front() == 0 &&
        (found.timeColumns.size() == 1 || (found.timeColumns.size() == 2 && found.timeColumns[1] == 1));
    const bool readerDelimiter = found.delimiter == ',' || found.delimiter == ';' || found.delimiter == '\t';
    // The plain reader takes every labelled column as a channel: a column of
    // hexadecimal codes is read past only by the detected layout.
    if (found.labelLine != 1 || found.dataLine != 2 || !timestampFirst || found.zone.rule != ZoneRule::wallClock ||
        found.decimalMark != '.' || !readerDelimiter || detected.codeNumbers)
        return std::nullopt;

    std::vector<std::string_view> lines;
    std::vector<std::optional<std::int64_t>> expected;
    for (std::size_t i = 1; i < text.head.size(); ++i) {
        lines.push_back(text.head[i]);
        expected.push_back(detected.headTimes[i]);
    }
    const std::size_t tailStart = lines.size();
    for (std::size_t i = 0; i < text.tail.size(); ++i) {
        lines.push_back(text.tail[i]);
        expected.push_back(detected.tailTimes[i]);
    }
    std::vector<std::string_view> dataLines;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (expected[i])
            dataLines.push_back(lines[i]);
    // Its fields must be the ones the detected layout found.
    if (!plainReaderSplitsAt(dataLines, found.delimiter))
        return std::nullopt;
    const std::array<std::size_t, 2> blocks{0, tailStart};
    // A format the user named is taken when it reads every line, even where
    // the timestamp found by content reads day and month the other way round.
    PlainFormatSearch search;
    if (hints.dateFormatNamed && sample.selectedFormat)
        search = searchPlainFormat(lines, blocks, {}, sample.selectedFormat, order);
    if (!search.format || !search.transcript.empty())
        search = searchPlainFormat(lines, blocks, expected, sample.selectedFormat, order);
    if (!search.format || !headerSuitsFormat(text.head[0], found.delimiter, *search.format))
        return std::nullopt;
    FileLayout layout = found;
    const std::size_t timeFields = found.timeColumns.size();
    const DateFormatInfo& format = info(*search.format);
    const bool fixedLayout = format.family == DateFamily::fixedLayout;
    const bool secondHoldsNoReadings = layout.columns.size() > 1 && (layout.columns[1].role == ColumnRole::text ||
                                                                     layout.columns[1].role == ColumnRole::ignored);
    if (search.timeFields == timeFields + 1 && fixedLayout && format.inputColumns == 2 && timeFields == 1 &&
        secondHoldsNoReadings) {
        // A format that reads its timestamp from one of two columns: both are the timestamp's.
        layout.timeColumns = {0, 1};
        layout.columns[1].role = ColumnRole::time;
        layout.columns[1].unit.clear();
    } else if (search.timeFields == timeFields + 1 && fixedLayout && format.inputColumns == 1 &&
               layout.columns.size() > timeFields) {
        // The empty field after a fixed-layout timestamp is skipped once: it is no column.
        layout.columns.erase(layout.columns.begin() + static_cast<std::ptrdiff_t>(timeFields));
    } else if (search.timeFields != timeFields) {
        return std::nullopt;
    }
    layout.kind = LayoutKind::plain;
    layout.plainFormat = *search.format;
    layout.timePattern.reset();
    transcript = std::move(search.transcript);
    return layout;
}

}  // namespace

LayoutDetection detectLayout(const LayoutSample& sample)
{
    const LayoutHints& hints = sample.hints;
    if (sample.head.empty())
        return refuse("the file is empty");

    TextEncoding encoding = TextEncoding::utf8;
    if (hints.encoding) {
        encoding = *hints.encoding;
        // A UTF-16 hint takes its byte order from the byte-order mark; a UTF-8 one drops the mark.
        const EncodingGuess marked = guessEncoding(sample.head.substr(0, 3), false);
        const bool utf16 = encoding == TextEncoding::utf16le || encoding == TextEncoding::utf16be;
        if (utf16 && (byteOrderMarkLength(sample.head, TextEncoding::utf16le) > 0 ||
                      byteOrderMarkLength(sample.head, TextEncoding::utf16be) > 0))
            encoding = marked.encoding;
        if (encoding == TextEncoding::utf8 && byteOrderMarkLength(sample.head, TextEncoding::utf8) > 0)
            encoding = TextEncoding::utf8Bom;
    } else {
        const EncodingGuess guess = guessEncoding(sample.head, sample.headIsWholeFile);
        if (guess.binary)
            return refuse(std::string("the file holds binary data (NUL bytes) in ") +
                              (sample.headIsWholeFile ? "its text" : "its first 64 KiB"),
                          "if it is text, name its encoding with " + optionRef("encoding"));
        encoding = guess.encoding;
        // A byte of Latin-1 far into a file of ASCII shows only in the tail. The tail may begin inside a
        // UTF-8 character: its continuation bytes are passed over.
        if (encoding == TextEncoding::utf8 && !sample.tail.empty()) {
            std::string_view tail = sample.tail;
            while (!tail.empty() && (static_cast<unsigned char>(tail.front()) & 0xC0) == 0x80)
                tail.remove_prefix(1);
            if (!isValidUtf8(tail, false))
                encoding = TextEncoding::latin1;
        }
    }

    const SampleText text = decodeSample(sample.head, sample.tail, sample.headIsWholeFile, encoding);
    if (text.headWithoutLineEnd)
        return refuse("the first 64 KiB hold no line end", "name the layout with " + optionRef("layout"));
    std::size_t nonBlank = 0;
    for (std::string_view line : text.head)
        nonBlank += !isBlankLine(line);
    if (nonBlank == 0)
        return refuse("the file holds no text but blank lines");

    const std::size_t firstLine = static_cast<std::size_t>(std::max(0, hints.skipLines.value_or(0)));
    if (firstLine >= text.head.size())
        return refuse(optionRef("skip-lines", std::to_string(firstLine)) + " passes over every line that was looked at",
                      "check " + optionRef("skip-lines"));

    if (std::optional<FileLayout> labelsOnly = labelsOnlyLayout(text, sample, encoding)) {
        LayoutDetection detection;
        detection.layout = std::move(labelsOnly);
        return detection;
    }

    std::vector<DelimiterTrial> trials;
    if (hints.delimiter)
        trials.push_back(trialOf(text, *hints.delimiter));
    else
        trials = delimiterTrials(text, firstLine);

    // Every delimiter is tried; the one under which the most numbers read as channels wins.
    LayoutRefusal firstRefusal;
    auto attemptWith = [&](LineOrder order) {
        Attempt attempt;
        for (const DelimiterTrial& trial : trials) {
            Attempt tried = detectWith(trial.text(text), trial, sample, encoding, firstLine, order);
            if (tried.layout && trial.joined)
                trial.joined->markLabelRow(*tried.layout);
            if (!tried.layout) {
                if (firstRefusal.reason.empty())
                    firstRefusal = tried.refusal;
                continue;
            }
            // Runs of white space merge the empty fields a delimiter keeps
            // apart, and split fields that hold a space: they win over a
            // delimiter only when they read clearly more, and never over tabs
            // that split the lines into a timestamp and readings.
            const bool merges = trial.delimiter == whitespaceDelimiter && attempt.layout &&
                                attempt.layout->delimiter != whitespaceDelimiter;
            if (merges && attempt.layout->delimiter == '\t')
                continue;
            const std::size_t needed = merges ? attempt.quality + attempt.quality / 10 : attempt.quality;
            if (!attempt.layout || tried.quality > needed)
                attempt = std::move(tried);
        }
        return attempt;
    };
    Attempt attempt = attemptWith(LineOrder::steady);
    if (trials.empty())
        firstRefusal = {"no delimiter splits the lines into fields", "name it with " + optionRef("delimiter")};

    LayoutDetection detection;
    std::vector<LogLine> transcript;
    // A plain file keeps the format search's transcript, and the warnings
    // that concern its reading: the order of day and month taken where no
    // date decides it, another reading that reads almost as many lines, lines
    // that repeat the time before them, and a 12-hour clock without AM or PM.
    auto plainDetection = [&](FileLayout plain, const Attempt& from) {
        detection.layout = std::move(plain);
        detection.formatSearch = std::move(transcript);
        if (from.orderGuess)
            detection.notes.push_back(
                {from.orderGuess->severity, from.orderGuess->text + "; settle it with " + optionRef("date-format")});
        if (from.closeCall)
            detection.notes.push_back(
                {from.closeCall->severity,
                 from.closeCall->text +
                     (from.closeCallInOtherColumns
                          ? "; name the other with " + optionRef("time-columns") + " and " + optionRef("time-pattern")
                          : "; choose the other with " + optionRef("date-format"))});
        if (from.repeatedTimes)
            detection.notes.push_back(*from.repeatedTimes);
        if (from.twelveHourClock)
            detection.notes.push_back(*from.twelveHourClock);
        detection.notes.insert(detection.notes.end(), from.numberNotes.begin(), from.numberNotes.end());
        return detection;
    };
    if (std::optional<FileLayout> plain = plainLayout(text, sample, attempt, LineOrder::steady, transcript))
        return plainDetection(std::move(*plain), attempt);
    if (!attempt.layout) {
        // A plain file is read whatever the order of its lines: a second look
        // takes times that jump back and forth, but only for a plain layout.
        const Attempt unordered = attemptWith(LineOrder::any);
        if (std::optional<FileLayout> plain = plainLayout(text, sample, unordered, LineOrder::any, transcript))
            return plainDetection(std::move(*plain), unordered);
        detection.refusal = firstRefusal;
        return detection;
    }
    detection.layout = std::move(attempt.layout);
    detection.notes = std::move(attempt.notes);
    return detection;
}

}  // namespace korvane
