#include "input/records/record_parser.h"

#include <algorithm>
#include <cstring>

#include "datetime/civil_calendar.h"
#include "datetime/local_time.h"
#include "datetime/parse_date_time.h"
#include "input/fields/field_splitter.h"
#include "input/fields/line_filter.h"
#include "input/fields/quoted_line_ends.h"
#include "input/fields/value_reader.h"
#include "input/records/label_row_in_data.h"
#include "input/records/reading_time.h"
#include "input/records/text_values.h"

namespace korvane {

namespace {

// The fields of a line between runs of white space.
std::size_t fieldCount(std::string_view text) noexcept
{
    std::size_t count = 0;
    FieldCursor cursor(text, whitespaceDelimiter);
    while (cursor.more()) {
        cursor.next();
        ++count;
    }
    return count;
}

bool isBlankLine(std::string_view text) noexcept
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// The delimiter a line with a date format's timestamp is split at: the
// file's, or, in a line without it, a semicolon or a comma; '\0' for a line
// with none of them. `first` is where it first stands.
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

// The leading fields of one line; one buffer per thread, grown to the widest need.
std::vector<std::string_view>& fieldBuffer(std::size_t size)
{
    thread_local std::vector<std::string_view> fields;
    if (fields.size() < size)
        fields.resize(size);
    return fields;
}

}  // namespace

RecordLayout recordLayoutOf(const FileLayout& layout, ColumnSlots slots, const ClockCorrection& clock)
{
    RecordLayout records;
    records.delimiter = layout.delimiter;
    records.decimalMark = layout.decimalMark;
    records.digitGroup = layout.digitGroup;
    if (layout.kind == LayoutKind::plain) {
        records.leadingFormat = layout.plainFormat.value_or(defaultDateFormat);
        records.shortLineIsMismatch = true;
    } else {
        records.timePattern = layout.timePattern;
    }
    if (layout.kind != LayoutKind::plain && layout.delimiter == whitespaceDelimiter)
        records.fixedColumns = layout.fixedColumns;
    records.timeColumns = layout.timeColumns;
    records.zone = layout.zone;
    records.timeStart = layout.timeStart;
    for (int column : layout.timeColumns)
        if (column >= 0) {
            const auto at = static_cast<std::size_t>(column);
            if (slots.slotOfColumn.size() <= at)
                slots.slotOfColumn.resize(at + 1, ColumnSlots::passed);
            slots.slotOfColumn[at] = ColumnSlots::time;
        }
    records.slots = std::move(slots);
    records.clock = clock;
    return records;
}

RecordParser::RecordParser(RecordLayout layout) : layout_(std::move(layout))
{
    byPosition_ = !layout_.fixedColumns.empty();
    columnCount_ = layout_.slots.slotOfColumn.size();
    const std::vector<int>& time = layout_.timeColumns;
    for (int column : time)
        timePrefix_ = std::max(timePrefix_, static_cast<std::size_t>(std::max(column, 0)) + 1);
    // Only a timestamp of neighbouring fields, in order, can be written in one.
    bool neighbours = time.size() >= 2 && time.size() <= 8 && layout_.timePattern;
    for (std::size_t i = 1; i < time.size() && neighbours; ++i)
        neighbours = time[i] == time[i - 1] + 1;
    if (neighbours)
        joined_ = joinedFields(*layout_.timePattern);
    if (layout_.timeStart) {
        DateTimeFields start = layout_.timeStart->fields;
        startInstant_ = wallClockInstant(start, layout_.clock);
        startFraction_ = layout_.timeStart->microseconds / 1e6;
    }
}

void RecordParser::parseBlock(std::string_view block, RecordBlock& out) const
{
    LineCursor lines(block);
    Line line;
    // A block without a double quote holds no quoted field that runs over a line end.
    if (block.find('"') == std::string_view::npos) {
        while (lines.next(line))
            parse(line, out);
        return;
    }
    while (lines.next(line)) {
        if (mayRunPastEnd(line.text, layout_.delimiter))
            parseQuotedLines(line, lines, out);
        else
            parse(line, out);
    }
}

// A line whose quoted field runs past its end, with the lines after it that
// close the quote; the line ends inside the field are read as spaces.
void RecordParser::parseQuotedLines(const Line& first, LineCursor& lines, RecordBlock& out) const
{
    enum class Join { closed, notClosed, blockEnd };
    Join join = Join::notClosed;
    std::string joined(first.text);
    LineCursor ahead = lines;
    Line next;
    std::size_t taken = 0;
    bool ended = first.ended;
    while (taken + 1 < maxQuotedFieldLines) {
        if (!ahead.next(next)) {
            join = Join::blockEnd;
            break;
        }
        joined += ' ';
        joined.append(next.text);
        ++taken;
        ended = next.ended;
        if (joined.size() > maxQuotedFieldBytes)
            break;
        if (!quoteRunsPastEnd(joined, layout_.delimiter)) {
            join = Join::closed;
            break;
        }
    }
    if (join == Join::notClosed) {
        Record& record = out.records.emplace_back();
        record.kind = RecordKind::openQuote;
        record.text = first.text;
        record.lineLength = static_cast<std::uint32_t>(std::min<std::size_t>(first.lengthWithEnd(), UINT32_MAX));
        return;
    }
    lines = ahead;
    const std::string& text = out.joinedTexts.emplace_back(std::move(joined));
    if (join == Join::blockEnd) {
        Record& record = out.records.emplace_back();
        record.kind = RecordKind::openQuote;
        record.text = text;
        record.continuedLines = static_cast<std::uint8_t>(taken);
        out.endsInOpenQuote = true;
        return;
    }
    parse(Line{text, ended}, out);
    out.records.back().continuedLines = static_cast<std::uint8_t>(taken);
}

void RecordParser::parse(const Line& line, RecordBlock& out) const
{
    Record& record = out.records.emplace_back();
    const std::string_view text = line.text;
    record.text = text;
    record.lineLength = static_cast<std::uint32_t>(std::min<std::size_t>(line.lengthWithEnd(), UINT32_MAX));
    if (isBlankLine(text)) {
        record.kind = RecordKind::blank;
        return;
    }
    // The fields are read from the line, or from its fields placed under whitespace-aligned columns.
    std::string_view fields = text;
    char delimiter = layout_.delimiter;
    if (byPosition_ && !linesUpWithColumns(text, layout_.fixedColumns)) {
        const std::optional<std::string_view> placed = placeByColumns(text);
        if (placed && placed->empty()) {
            // Lined up with the columns: read as it stands.
        } else if (!placed) {
            // Readings that stand across the columns are never read shifted: a dated line is read past.
            if (readColumnTime(text, delimiter, record))
                record.kind = RecordKind::offColumns;
            else
                noteLabelRow(text, record, out);
            return;
        } else {
            fields = *placed;
            delimiter = placedFieldSeparator;
        }
    }
    const std::optional<TimestampRead> at =
        layout_.leadingFormat ? readLeadingDate(line, record, out) : readColumnTime(fields, delimiter, record);
    if (!at) {
        noteLabelRow(text, record, out);
        return;
    }
    // Between runs of white space without columns by position, a line with
    // fewer fields than the columns lost a blank cell somewhere: its readings
    // cannot be placed, and are never read shifted.
    if (delimiter == whitespaceDelimiter && !byPosition_ && fieldCount(fields) + at->shift < columnCount_) {
        record.kind = RecordKind::fewerFields;
        return;
    }
    record.valuesAt = static_cast<std::uint32_t>(out.values.size());
    out.values.resize(out.values.size() + layout_.slots.width, RecordBlock::absent);
    if (out.passedInField.empty())
        out.passedInField.assign(layout_.slots.slotOfColumn.size() + 1, 0);
    takeFields(fields, *at, record, out);
}

// A line without a timestamp that names the columns again is noted for
// the aligner; one that names them in another order, or names others, is
// read past as such (a repeat of the label row keeps the kind it was given).
void RecordParser::noteLabelRow(std::string_view text, Record& record, RecordBlock& out) const
{
    if (layout_.labelWords.empty() || (record.kind != RecordKind::unreadable && record.kind != RecordKind::marked))
        return;
    std::optional<LabelRowSeen> seen;
    if (repeatsLabelLine(text, layout_.labelLine)) {
        seen.emplace();
        seen->sameOrder = true;
        seen->slotFrom.resize(layout_.slots.width);
        for (std::size_t k = 0; k < seen->slotFrom.size(); ++k)
            seen->slotFrom[k] = static_cast<int>(k);
    } else {
        std::vector<std::string> row = layout_.fixedColumns.empty() ? labelRowWords(text, layout_.labelDelimiter)
                                                                    : wordsUnderColumns(text, layout_.fixedColumns);
        seen = readLabelRow(std::move(row), layout_.labelWords, layout_.slots.slotOfColumn, layout_.slots.width);
    }
    if (!seen)
        return;
    seen->record = out.records.size() - 1;
    if (!seen->sameOrder)
        record.kind = RecordKind::labelRow;
    out.labelRows.push_back(std::move(*seen));
}

// The fields of a line of whitespace-aligned columns, placed under the
// columns they stand on, as one text split at placedFieldSeparator (an
// empty field where a column is blank); an empty text for a line whose
// fields line up one to one with the columns, which is read as it stands;
// nothing when they cannot be placed. The text is the thread's own until its
// next call.
std::optional<std::string_view> RecordParser::placeByColumns(std::string_view text) const
{
    thread_local PlacedLine placed;
    thread_local std::string joined;
    placeFields(text, layout_.fixedColumns, placed);
    if (placed.placement != Placement::placed)
        return std::nullopt;
    if (placed.linedUp)
        return std::string_view();
    if (!joinPlacedFields(placed, placedFieldSeparator, joined))
        return std::nullopt;
    return std::string_view(joined);
}

// A date format's timestamp at the front of the line. Only a line without
// one is judged by its look.
std::optional<RecordParser::TimestampRead> RecordParser::readLeadingDate(const Line& line, Record& record,
                                                                         RecordBlock& out) const
{
    const std::string_view text = line.text;
    std::size_t firstDelimiter = 0;
    const char delimiter = delimiterOf(text, layout_.delimiter, firstDelimiter);
    const DateParse date = delimiter == '\0' ? DateParse{DateParseOutcome::noDelimiterAfterDate}
                                             : parseDateTime(text, *layout_.leadingFormat, record.fields);
    if (!date.read()) {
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
        return std::nullopt;
    }
    if (!placeInTime(record.fields, nullptr, record))
        return std::nullopt;
    // Lines of one file mostly place their delimiters alike: the count of the
    // line before serves while the first delimiter and the values stand where they did.
    RecordBlock::TimeFieldsSeen& seen = out.timeFieldsSeen;
    if (seen.firstDelimiter != firstDelimiter || seen.valuesAt != date.valuesAt)
        seen = {firstDelimiter, date.valuesAt, fieldsBefore(text, date.valuesAt, delimiter, firstDelimiter)};
    out.tally.time += seen.fields;
    return TimestampRead{date.valuesAt, layout_.timeColumns.size(), delimiter, 0};
}

// The layout's time pattern over the line's time columns, or over the one
// field a joined timestamp writes them in.
std::optional<RecordParser::TimestampRead> RecordParser::readColumnTime(std::string_view text, char delimiter,
                                                                        Record& record) const
{
    const std::size_t parts = std::min<std::size_t>(layout_.timeColumns.size(), 8);
    std::vector<std::string_view>& fields = fieldBuffer(timePrefix_);
    std::size_t count = 0;
    FieldCursor cursor(text, delimiter);
    while (count < timePrefix_ && cursor.more())
        fields[count++] = cursor.next();

    std::string_view timeFields[8];
    bool complete = parts != 0 && layout_.timePattern;
    for (std::size_t i = 0; i < parts && complete; ++i) {
        const auto column = static_cast<std::size_t>(layout_.timeColumns[i]);
        complete = column < count;
        if (complete)
            timeFields[i] = fields[column];
    }
    std::optional<PatternTime> read =
        complete ? layout_.timePattern->read(std::span<const std::string_view>(timeFields, parts)) : std::nullopt;
    std::size_t shift = 0;
    if (!read && joined_ && static_cast<std::size_t>(layout_.timeColumns.front()) < count) {
        read = joined_->read(fields[static_cast<std::size_t>(layout_.timeColumns.front())]);
        shift = read ? parts - 1 : 0;
    }
    if (!read) {
        record.kind = isMarkedLine(text) ? RecordKind::marked : RecordKind::unreadable;
        return std::nullopt;
    }
    if (!placeInTime(read->fields, &*read, record))
        return std::nullopt;
    return TimestampRead{0, 0, delimiter, shift};
}

// Sets the record's time from the fields read (`read` when a pattern read
// them, with its zone), by the layout's zone rule; false, with the record's
// kind set, when they name no moment to keep.
bool RecordParser::placeInTime(DateTimeFields f, const PatternTime* read, Record& record) const
{
    std::optional<TimeValue> time;
    const TimeZoneSetting& zone = layout_.zone;
    const bool zoned = read != nullptr && read->hasZone;
    if (read != nullptr && read->elapsedSeconds) {
        // A count of seconds since the start: an instant, shown in local time.
        const double since = startFraction_ + *read->elapsedSeconds;
        if (!startInstant_ || !(since < 1e13)) {
            record.kind = RecordKind::invalidTime;
            return false;
        }
        record.time = *startInstant_ + static_cast<TimeValue>(since);
        record.fields = localFields(record.time);
        record.ownInstant = true;
        if (record.fields.year < earliestReadingYear) {
            record.kind = RecordKind::beforeEarliestYear;
            return false;
        }
        return true;
    }
    if (zone.rule == ZoneRule::wallClock || (zone.rule == ZoneRule::inTimestamp && !zoned)) {
        if (f.year < earliestReadingYear) {
            record.kind = RecordKind::beforeEarliestYear;
            return false;
        }
        rollEndOfDay(f);
        time = isCalendarTime(f) ? wallClockInstant(f, layout_.clock) : std::nullopt;
    } else {
        // The true instant; the table shows it in local time.
        const std::int32_t offset = zone.rule == ZoneRule::fixedOffset ? zone.offset : read->zoneOffset;
        time =
            zonedInstant(wallClockSeconds(f.year, f.month, f.day, f.hour, f.minute, f.second) - offset, layout_.clock);
        record.ownInstant = true;
        f = localFields(*time);
        if (f.year < earliestReadingYear) {
            record.kind = RecordKind::beforeEarliestYear;
            return false;
        }
    }
    if (!time) {
        record.kind = RecordKind::invalidTime;
        return false;
    }
    record.fields = f;
    record.time = *time;
    return true;
}

// Walks the line's fields from where `at` says, each to its column's slot.
// On a line with a joined timestamp the columns after it stand `at.shift`
// fields earlier. Fields beyond the columns are read past, each counted; the
// empty field after a delimiter that ends the line is no field.
void RecordParser::takeFields(std::string_view text, const TimestampRead& at, Record& record, RecordBlock& out) const
{
    const std::vector<int>& slots = layout_.slots.slotOfColumn;
    const std::size_t columns = slots.size();
    const char mark = layout_.decimalMark;
    const DigitGroup group = layout_.digitGroup;
    double* values = out.values.data() + record.valuesAt;
    FieldCursor cursor = at.valuesAt == 0 && at.firstColumn == 0 ? FieldCursor(text, at.delimiter)
                                                                 : FieldCursor(text, at.delimiter, at.valuesAt);
    const std::size_t joinedAt = at.shift > 0 ? static_cast<std::size_t>(layout_.timeColumns.front()) : columns;
    std::size_t column = at.firstColumn;
    std::uint16_t quickReadings = 0;
    while (column < columns) {
        const int slot = slots[column];
        double value = 0;
        // The common field, a short number where a reading stands, is read where it stands.
        if (slot >= 0 && cursor.nextShortNumber(value, mark)) {
            values[slot] = value;
            ++quickReadings;
            column += column == joinedAt ? at.shift + 1 : 1;
            continue;
        }
        if (!cursor.more())
            break;
        if (slot >= 0) {
            const std::uint16_t texts = record.textValues;
            takeField(cursor.next(), mark, group, at.delimiter, record, values[slot], out.tally);
            if (record.textValues != texts)
                out.countText(column);
        } else {
            const std::string_view field = cursor.next();
            if (slot == ColumnSlots::time)
                ++out.tally.time;
            else
                passField(field, column, mark, group, out);
        }
        column += column == joinedAt ? at.shift + 1 : 1;
    }
    record.readings = static_cast<std::uint16_t>(record.readings + quickReadings);
    record.columnMismatch = layout_.shortLineIsMismatch && column < columns;
    while (cursor.more()) {
        const std::string_view field = cursor.next();
        if (cursor.more() || !isBlankField(field)) {
            passField(field, columns, mark, group, out);
            record.beyondColumns = true;
        }
    }
}

}  // namespace korvane
