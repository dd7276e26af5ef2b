#include "input/records/plain_record_parser.h"

#include <algorithm>
#include <cstring>

#include "datetime/local_time.h"
#include "datetime/parse_date_time.h"
#include "input/records/line_filter.h"
#include "input/records/reading_time.h"
#include "input/records/text_values.h"
#include "input/records/value_reader.h"

namespace korvane {

namespace {

bool isBlankLine(std::string_view text) noexcept
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// The delimiter a line is split at: the file's, or, in a line without it, a
// semicolon or a comma; '\0' for a line with none of them. `first` is where
// it first stands.
char delimiterOf(std::string_view text, char fileDelimiter, std::size_t& first) noexcept
{
    for (char candidate : {fileDelimiter, ';', ','})
        if (const void* at = std::memchr(text.data(), candidate, text.size())) {
            first = static_cast<std::size_t>(static_cast<const char*>(at) - text.data());
            return candidate;
        }
    return '\0';
}

// The fields before `valuesAt` (the timestamp's, and an empty one it skipped):
// the delimiters there, the first of which stands at `first`.
std::uint64_t fieldsBefore(std::string_view text, std::size_t valuesAt, char delimiter, std::size_t first) noexcept
{
    const char* p = text.data() + first;
    const char* const end = text.data() + std::min(valuesAt, text.size());
    std::uint64_t count = 0;
    while (p < end) {
        ++count;
        const void* next = std::memchr(p + 1, delimiter, static_cast<std::size_t>(end - p - 1));
        if (next == nullptr)
            break;
        p = static_cast<const char*>(next);
    }
    return count;
}

// A day's end written as 24:00:00 is the next day's midnight.
void rollEndOfDay(DateTimeFields& f) noexcept
{
    if (f.hour != 24 || f.minute != 0 || f.second != 0 || f.day < 1 || f.day > daysInMonth(f.year, f.month))
        return;
    f.hour = 0;
    if (++f.day > daysInMonth(f.year, f.month)) {
        f.day = 1;
        if (++f.month > 12) {
            f.month = 1;
            ++f.year;
        }
    }
}

}  // namespace

void PlainRecordParser::parseBlock(std::string_view block, RecordBlock& out) const
{
    LineCursor lines(block);
    Line line;
    while (lines.next(line))
        parse(line, out);
}

void PlainRecordParser::parse(const Line& line, RecordBlock& out) const
{
    Record& record = out.records.emplace_back();
    const std::string_view text = line.text;
    record.text = text;
    record.lineLength = static_cast<std::uint32_t>(std::min<std::size_t>(line.lengthWithEnd(), UINT32_MAX));
    if (isBlankLine(text)) {
        record.kind = RecordKind::blank;
        return;
    }
    std::size_t firstDelimiter = 0;
    const char delimiter = delimiterOf(text, layout_.delimiter, firstDelimiter);
    const DateParse date = delimiter == '\0' ? DateParse{DateParseOutcome::noDelimiterAfterDate}
                                             : parseDateTime(text, layout_.format, record.fields);
    if (!date.read()) {
        // Only a line without a timestamp is judged by its look.
        if (isMarkedLine(text))
            record.kind = RecordKind::marked;
        else if (line.lengthWithEnd() < shortestDataLine)
            record.kind = RecordKind::tooShort;
        else if (delimiter == '\0')
            record.kind = RecordKind::noDelimiter;
        else if (date.outcome == DateParseOutcome::invalidTime)
            record.kind = RecordKind::invalidTime;
        else
            record.kind = RecordKind::unreadable;
        return;
    }
    DateTimeFields& f = record.fields;
    if (f.year < earliestReadingYear) {
        record.kind = RecordKind::beforeEarliestYear;
        return;
    }
    rollEndOfDay(f);
    const std::optional<TimeValue> time = isCalendarTime(f) ? wallClockInstant(f, layout_.clock) : std::nullopt;
    if (!time) {
        record.kind = RecordKind::invalidTime;
        return;
    }
    record.time = *time;
    record.valuesAt = static_cast<std::uint32_t>(out.values.size());
    out.values.resize(out.values.size() + layout_.width, RecordBlock::absent);
    if (out.passedInField.empty())
        out.passedInField.assign(layout_.timeFields + layout_.slotOfField.size() + 1, 0);
    // Lines of one file mostly place their delimiters alike: the count of the
    // line before serves while the first delimiter and the values stand where they did.
    RecordBlock::TimeFieldsSeen& seen = out.timeFieldsSeen;
    if (seen.firstDelimiter != firstDelimiter || seen.valuesAt != date.valuesAt) {
        seen = {firstDelimiter, date.valuesAt, fieldsBefore(text, date.valuesAt, delimiter, firstDelimiter)};
    }
    out.tally.time += seen.fields;
    readValues(text, date.valuesAt, delimiter, record, out.values.data() + record.valuesAt, out);
}

void PlainRecordParser::readValues(std::string_view line, std::size_t at, char delimiter, Record& record,
                                   double* values, RecordBlock& out) const
{
    const std::vector<int>& slots = layout_.slotOfField;
    const std::size_t timeFields = layout_.timeFields;
    std::size_t field = 0;
    std::size_t pos = std::min(at, line.size());
    bool more = at <= line.size();
    const char* s = line.data();
    const std::size_t n = line.size();
    // A field that is nothing but a short number is read in one pass, its
    // end found by reading it; a '.' delimiter would be read as a point.
    const bool numbersEndFields = delimiter != '.';
    std::uint16_t quickReadings = 0;
    while (more && field < slots.size()) {
        const int slot = slots[field];
        double value = 0;
        const char* stop = nullptr;
        if (slot >= 0 && numbersEndFields && pos < n && shortNumber(s + pos, s + n, value, stop) &&
            (stop == s + n || *stop == delimiter)) {
            values[slot] = value;
            ++quickReadings;
            const auto end = static_cast<std::size_t>(stop - s);
            ++field;
            more = end < n;
            pos = end + 1;
            continue;
        }
        // Fields are short, so a plain scan beats a library search here.
        std::size_t end = pos;
        while (end < n && s[end] != delimiter)
            ++end;
        const std::string_view text(s + pos, end - pos);
        if (slot >= 0)
            takeField(text, '.', delimiter, record, values[slot], out.tally);
        else
            passField(text, timeFields + field, '.', out);
        ++field;
        more = end < n;
        pos = end + 1;
    }
    record.readings = static_cast<std::uint16_t>(record.readings + quickReadings);
    record.columnMismatch = field < slots.size();
    if (!more)
        return;
    // Fields beyond the labels: read past, each counted. The empty field
    // after a delimiter that ends the line is no field.
    while (more) {
        std::size_t end = pos;
        while (end < n && s[end] != delimiter)
            ++end;
        more = end < n;
        const std::string_view text(s + pos, end - pos);
        if (more || !isBlankField(text)) {
            passField(text, timeFields + slots.size(), '.', out);
            record.beyondColumns = true;
        }
        pos = end + 1;
    }
}

}  // namespace korvane
