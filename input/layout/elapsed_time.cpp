#include "input/layout/elapsed_time.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/option_ref.h"
#include "core/text.h"
#include "datetime/civil_calendar.h"
#include "input/fields/field_splitter.h"
#include "input/layout/timestamp_shapes.h"

namespace korvane {

namespace {

using namespace std::string_view_literals;

// The words of a label, in lower case: runs of ASCII letters.
std::vector<std::string> wordsOf(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            word.push_back(static_cast<char>(c | 0x20));
            continue;
        }
        if (!word.empty())
            words.push_back(std::move(word));
        word.clear();
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

bool hasWord(const std::vector<std::string>& words, std::initializer_list<std::string_view> any)
{
    for (const std::string& word : words)
        for (std::string_view w : any)
            if (word == w)
                return true;
    return false;
}

// A label of relative time: "Time (s)", "Elapsed", "t [ms]", "Sec".
bool namesElapsed(const std::vector<std::string>& words)
{
    return hasWord(words, {"time"sv, "elapsed"sv, "t"sv, "s"sv, "sec"sv, "secs"sv, "second"sv, "seconds"sv, "ms"sv,
                           "msec"sv, "millisec"sv, "milliseconds"sv, "zeit"sv, "runtime"sv, "relative"sv});
}

enum class CountUnit { seconds, milliseconds, unnamed };

CountUnit unitOf(const std::vector<std::string>& words)
{
    if (hasWord(words, {"ms"sv, "msec"sv, "msecs"sv, "millisec"sv, "millisecond"sv, "milliseconds"sv}))
        return CountUnit::milliseconds;
    if (hasWord(words, {"s"sv, "sec"sv, "secs"sv, "second"sv, "seconds"sv}))
        return CountUnit::seconds;
    return CountUnit::unnamed;
}

const TimePattern& countPattern()
{
    static const TimePattern pattern = *TimePattern::parse("ELAPSED").pattern;
    return pattern;
}

// The count a field holds (digits and a fraction), or nothing.
std::optional<double> countIn(std::string_view field)
{
    const std::optional<PatternTime> read = countPattern().read(field);
    return read ? read->elapsedSeconds : std::nullopt;
}

// The field at `column` of a row written with its own delimiter (a label
// row on another delimiter than the data's): the split that gives the most
// fields. Nothing for a row that no delimiter splits.
std::optional<std::string_view> fieldOnOwnDelimiter(std::string_view line, std::size_t column)
{
    std::optional<std::string_view> best;
    std::size_t most = 1;
    for (char delimiter : {',', ';', '\t', '|'}) {
        std::array<std::string_view, 64> fields;
        const std::size_t count = splitFields(line, delimiter, fields);
        if (count > most) {
            most = count;
            best = column < std::min(count, fields.size()) ? fields[column] : std::string_view();
        }
    }
    return best;
}

// The words of column `column` in the rows that name or describe the
// columns just above `dataLine` (labels, units, group and type rows, on the
// data's delimiter or their own), up to a row that no delimiter splits
// (a preamble line) and at most five rows.
std::vector<std::string> wordsAbove(const TimestampQuery& q, std::size_t dataLine, std::size_t column)
{
    std::vector<std::string> words;
    std::size_t rows = 0;
    for (std::size_t i = dataLine; i > q.firstLine && rows < 5;) {
        --i;
        if ((*q.headLines)[i].find_first_not_of(" \t") == std::string_view::npos)
            continue;
        std::optional<std::string_view> field;
        if ((*q.labelLike)[i])
            field = q.head->field(i, column);
        else
            field = fieldOnOwnDelimiter((*q.headLines)[i], column);
        if (!field)
            break;
        ++rows;
        for (std::string& word : wordsOf(*field))
            words.push_back(std::move(word));
    }
    return words;
}

// The counts of one column on the sample's lines of the usual field count.
struct ColumnCounts {
    std::optional<std::size_t> dataLine;
    std::vector<std::optional<double>> head;  // per head line
    std::vector<double> values;               // the counts read, in order
    std::size_t unread = 0;                   // lines from the data on whose field holds no count
    bool rising = true;
};

ColumnCounts countsOf(const TimestampQuery& q, std::size_t column)
{
    ColumnCounts counts;
    counts.head.assign(q.head->lineCount(), std::nullopt);
    bool fallen = false;
    for (std::size_t i = q.firstLine; i < q.head->lineCount(); ++i) {
        if (q.head->fieldCount(i) != q.fieldCount)
            continue;
        // A data line of words around its count ("0;N/A;N") may look like labels; no label is a bare count.
        const std::optional<double> count = countIn(q.head->field(i, column));
        if (!count && (*q.labelLike)[i])
            continue;
        if (!count) {
            counts.unread += counts.dataLine.has_value();
            continue;
        }
        if (!counts.dataLine)
            counts.dataLine = i;
        // A count that falls ends the data; it is a footer's (a maximum, a
        // total) when no count follows it.
        if (fallen)
            counts.rising = false;
        if (!counts.values.empty() && !(*count > counts.values.back())) {
            fallen = true;
            continue;
        }
        counts.values.push_back(*count);
        counts.head[i] = count;
    }
    return counts;
}

double medianStep(const std::vector<double>& values)
{
    std::vector<double> steps;
    for (std::size_t i = 1; i < values.size(); ++i)
        steps.push_back(values[i] - values[i - 1]);
    if (steps.empty())
        return 0;
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2), steps.end());
    return steps[steps.size() / 2];
}

// Where a time of day ends its seconds in `text`: the fraction after them ("30.25" gives 250000 µs).
std::int32_t fractionAfterSeconds(std::string_view text)
{
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos)
        return 0;
    std::size_t p = colon + 1;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9')
        ++p;
    if (p + 1 >= text.size() || (text[p] != '.' && text[p] != ','))
        return 0;
    std::int32_t micros = 0;
    std::int32_t scale = 100000;
    for (++p; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p, scale /= 10)
        micros += scale * (text[p] - '0');
    return micros;
}

// The key and the value of a preamble line: "Start time: 2021-03-14 11:05",
// "Date\t2021/03/14", "Start=14.03.2021 11:05:30".
std::optional<std::pair<std::string_view, std::string_view>> keyAndValue(std::string_view line)
{
    for (char delimiter : {'\t', ';', ','}) {
        const std::size_t at = line.find(delimiter);
        if (at != std::string_view::npos)
            return std::pair{line.substr(0, at), line.substr(at + 1)};
    }
    for (std::string_view mark : {": "sv, "="sv}) {
        const std::size_t at = line.find(mark);
        if (at != std::string_view::npos)
            return std::pair{line.substr(0, at), line.substr(at + mark.size())};
    }
    return std::nullopt;
}

// A key's value without the quotes and the delimiter a CSV line writes around it.
std::string_view bareValue(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '"'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '"' || s.back() == ';' || s.back() == ','))
        s.remove_suffix(1);
    return s;
}

// What a value reads as, of one kind of shape.
std::optional<DateTimeFields> readAs(std::string_view value, ShapeKind kind, DayMonthOrder order)
{
    for (const FieldShape& shape : fieldShapes(value, order)) {
        if (shape.kind != kind)
            continue;
        if (const TimePatternParse parse = TimePattern::parse(shape.pattern); parse.pattern)
            if (const std::optional<PatternTime> read = parse.pattern->read(value); read && !read->hasZone)
                return read->fields;
    }
    return std::nullopt;
}

// A time of day alone ("11:05:30.25", "9:30"): its hour, minute and second.
std::optional<DateTimeFields> timeOfDay(std::string_view value)
{
    const std::string text = "1970-01-01 " + std::string(value);
    for (std::string_view pattern : {"YYYY-MM-DD h:mm:ss.f"sv, "YYYY-MM-DD h:mm"sv})
        if (const TimePatternParse parse = TimePattern::parse(pattern); parse.pattern)
            if (const std::optional<PatternTime> read = parse.pattern->read(text))
                return read->fields;
    return std::nullopt;
}

}  // namespace

std::optional<TimeStart> startInPreamble(std::span<const std::string_view> lines, DayMonthOrder order)
{
    std::optional<DateTimeFields> date;
    std::optional<DateTimeFields> time;
    std::int32_t timeFraction = 0;
    for (std::string_view line : lines) {
        const auto pair = keyAndValue(line);
        if (!pair)
            continue;
        const std::vector<std::string> key = wordsOf(pair->first);
        const bool namesStart = hasWord(key, {"start"sv, "started"sv, "begin"sv, "trigger"sv, "triggered"sv});
        const bool namesDate = hasWord(key, {"date"sv, "datum"sv}) || namesStart;
        const bool namesTime = hasWord(key, {"time"sv, "zeit"sv}) || namesStart;
        if (!namesDate && !namesTime)
            continue;
        const std::string_view value = bareValue(pair->second);
        if (const std::optional<DateTimeFields> both = readAs(value, ShapeKind::dateTime, order)) {
            TimeStart start{*both, fractionAfterSeconds(value)};
            if (isCalendarTime(start.fields))
                return start;
        }
        if (namesDate && !date)
            date = readAs(value, ShapeKind::date, order);
        if (namesTime && !time && value.find(':') != std::string_view::npos) {
            time = timeOfDay(value);
            timeFraction = time ? fractionAfterSeconds(value) : 0;
        }
        if (date && time) {
            TimeStart start{{date->year, date->month, date->day, time->hour, time->minute, time->second}, timeFraction};
            if (isCalendarTime(start.fields))
                return start;
        }
    }
    return std::nullopt;
}

std::optional<TimestampFinding> findElapsedTime(const TimestampQuery& q, const std::optional<TimeStart>& start)
{
    const bool named = q.hintPattern != nullptr;
    if ((named && !q.hintPattern->readsElapsed()) || q.head == nullptr || q.fieldCount == 0)
        return std::nullopt;
    std::vector<std::size_t> columns;
    if (q.hintColumns != nullptr) {
        if (q.hintColumns->size() != 1 || q.hintColumns->front() < 0)
            return std::nullopt;
        columns.push_back(static_cast<std::size_t>(q.hintColumns->front()));
    } else {
        for (std::size_t c = 0; c < q.fieldCount; ++c)
            columns.push_back(c);
    }

    for (std::size_t column : columns) {
        if (column >= q.fieldCount)
            continue;
        const ColumnCounts counts = countsOf(q, column);
        if (!counts.dataLine || counts.values.size() < 3 || !counts.rising || counts.unread * 20 > counts.values.size())
            continue;
        const std::vector<std::string> words = wordsAbove(q, *counts.dataLine, column);
        std::optional<TimeStart> from = start;
        if (!from) {
            const std::span<const std::string_view> before(q.headLines->data(), *counts.dataLine);
            from = startInPreamble(before, q.order.order);
        }
        const bool startsNearZero = counts.values.front() <= 2 * medianStep(counts.values);
        if (!named && !namesElapsed(words) && !(column == 0 && startsNearZero && from))
            continue;

        CountUnit unit = unitOf(words);
        if (named)
            unit = q.hintPattern->text() == "ELAPSEDms" ? CountUnit::milliseconds : CountUnit::seconds;
        const double scale = unit == CountUnit::milliseconds ? 0.001 : 1.0;
        const std::int64_t base = from ? wallClockSeconds(from->fields.year, from->fields.month, from->fields.day,
                                                          from->fields.hour, from->fields.minute, from->fields.second)
                                       : 0;
        TimestampFinding finding;
        finding.columns = {static_cast<int>(column)};
        finding.pattern = *TimePattern::parse(unit == CountUnit::milliseconds ? "ELAPSEDms" : "ELAPSED").pattern;
        finding.dataLine = *counts.dataLine;
        finding.timeStart = from;
        std::vector<std::int64_t> times;
        finding.headTimes.assign(q.head->lineCount(), std::nullopt);
        for (std::size_t i = 0; i < counts.head.size(); ++i)
            if (counts.head[i]) {
                finding.headTimes[i] = base + static_cast<std::int64_t>(std::floor(*counts.head[i] * scale));
                times.push_back(*finding.headTimes[i]);
            }
        if (q.tail != nullptr) {
            finding.tailTimes.assign(q.tail->lineCount(), std::nullopt);
            for (std::size_t i = 0; i < q.tail->lineCount(); ++i)
                if (q.tail->fieldCount(i) == q.fieldCount)
                    if (const std::optional<double> count = countIn(q.tail->field(i, column)))
                        finding.tailTimes[i] = base + static_cast<std::int64_t>(std::floor(*count * scale));
        }
        const std::array<std::size_t, 1> blocks{0};
        finding.steps = summarizeSteps(times, blocks);
        const std::string name = "column " + std::to_string(column + 1);
        const std::string counted = unit == CountUnit::milliseconds ? "milliseconds" : "seconds";
        if (from)
            finding.notes.push_back(
                {Severity::info, name + " counts " + counted + " since " + timeStartText(*from) + " local time (" +
                                     (start ? "the start given" : "the start the file gives") + ")"});
        if (unit == CountUnit::unnamed && !named)
            finding.notes.push_back(
                {Severity::warning, name +
                                        " is read as seconds since the start, as nothing names its unit; if it "
                                        "counts milliseconds, name " +
                                        optionRef("time-pattern", "ELAPSEDms")});
        return finding;
    }
    return std::nullopt;
}

}  // namespace korvane
