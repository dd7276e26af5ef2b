#include "input/records/detected_record_parser.h"

#include <algorithm>

#include "datetime/civil_calendar.h"
#include "datetime/local_time.h"
#include "input/records/field_splitter.h"
#include "input/records/line_filter.h"
#include "input/records/reading_time.h"
#include "input/records/text_values.h"
#include "input/records/value_reader.h"

namespace korvane {

namespace {

// The fields of one line; one buffer per thread, grown to the widest line.
std::vector<std::string_view>& fieldBuffer(std::size_t size)
{
    thread_local std::vector<std::string_view> fields;
    if (fields.size() < size)
        fields.resize(size);
    return fields;
}

}  // namespace

DetectedRecordParser::DetectedRecordParser(FileLayout layout, std::vector<int> slotOfColumn, std::size_t width,
                                           ClockCorrection clock)
    : layout_(std::move(layout)), slotOfColumn_(std::move(slotOfColumn)), width_(width), clock_(std::move(clock))
{
    slotOfColumn_.resize(layout_.columns.size(), -1);
    // Only a timestamp of neighbouring fields, in order, can be written in one.
    const std::vector<int>& time = layout_.timeColumns;
    bool neighbours = time.size() >= 2 && time.size() <= 8 && layout_.timePattern;
    for (std::size_t i = 1; i < time.size() && neighbours; ++i)
        neighbours = time[i] == time[i - 1] + 1;
    if (neighbours)
        joined_ = joinedFields(*layout_.timePattern);
    for (int column : layout_.timeColumns)
        if (column >= 0 && static_cast<std::size_t>(column) < slotOfColumn_.size())
            slotOfColumn_[static_cast<std::size_t>(column)] = timeSlot;
}

void DetectedRecordParser::parseBlock(std::string_view block, RecordBlock& out) const
{
    LineCursor lines(block);
    Line line;
    while (lines.next(line))
        parse(line, out);
}

void DetectedRecordParser::parse(const Line& line, RecordBlock& out) const
{
    Record& record = out.records.emplace_back();
    record.text = line.text;
    record.lineLength = static_cast<std::uint32_t>(std::min<std::size_t>(line.lengthWithEnd(), UINT32_MAX));
    const std::size_t columns = layout_.columns.size();
    std::vector<std::string_view>& fields = fieldBuffer(columns + 1);
    const std::size_t count = splitFields(line.text, layout_.delimiter, std::span(fields.data(), columns + 1));
    if (count == 0) {
        record.kind = RecordKind::blank;
        return;
    }

    std::string_view timeFields[8];
    const std::size_t parts = std::min<std::size_t>(layout_.timeColumns.size(), 8);
    bool complete = parts != 0 && layout_.timePattern;
    for (std::size_t i = 0; i < parts && complete; ++i) {
        const auto column = static_cast<std::size_t>(layout_.timeColumns[i]);
        complete = column < std::min(count, columns + 1);
        if (complete)
            timeFields[i] = fields[column];
    }
    std::optional<PatternTime> read =
        complete ? layout_.timePattern->read(std::span<const std::string_view>(timeFields, parts)) : std::nullopt;
    // The timestamp's fields written as one: the fields after it stand earlier.
    std::size_t shift = 0;
    if (!read && joined_ && static_cast<std::size_t>(layout_.timeColumns.front()) < std::min(count, columns + 1)) {
        read = joined_->read(fields[static_cast<std::size_t>(layout_.timeColumns.front())]);
        shift = read ? parts - 1 : 0;
    }
    if (!read) {
        record.kind = isMarkedLine(line.text) ? RecordKind::marked : RecordKind::unreadable;
        return;
    }

    DateTimeFields f = read->fields;
    std::optional<TimeValue> time;
    const TimeZoneSetting& zone = layout_.zone;
    if (zone.rule == ZoneRule::wallClock || (zone.rule == ZoneRule::inTimestamp && !read->hasZone)) {
        if (f.year < earliestReadingYear) {
            record.kind = RecordKind::beforeEarliestYear;
            return;
        }
        time = isCalendarTime(f) ? wallClockInstant(f, clock_) : std::nullopt;
    } else {
        // The true instant; the table shows it in local time.
        const std::int32_t offset = zone.rule == ZoneRule::fixedOffset ? zone.offset : read->zoneOffset;
        time = zonedInstant(wallClockSeconds(f.year, f.month, f.day, f.hour, f.minute, f.second) - offset, clock_);
        record.ownInstant = true;
        f = localFields(*time);
        if (f.year < earliestReadingYear) {
            record.kind = RecordKind::beforeEarliestYear;
            return;
        }
    }
    if (!time) {
        record.kind = RecordKind::invalidTime;
        return;
    }
    record.fields = f;
    record.time = *time;
    record.valuesAt = static_cast<std::uint32_t>(out.values.size());
    out.values.resize(out.values.size() + width_, RecordBlock::absent);
    if (out.passedInField.empty())
        out.passedInField.assign(columns + 1, 0);
    double* values = out.values.data() + record.valuesAt;
    const char mark = layout_.decimalMark;
    if (shift > 0) {
        takeShiftedFields(std::span(fields.data(), std::min(count, columns + 1)), count, shift, record, values, out);
        return;
    }
    const std::size_t present = std::min(count, columns);
    for (std::size_t column = 0; column < present; ++column) {
        const int slot = slotOfColumn_[column];
        if (slot >= 0)
            takeField(fields[column], mark, layout_.delimiter, record, values[slot], out.tally);
        else if (slot == timeSlot)
            ++out.tally.time;
        else
            passField(fields[column], column, mark, out);
    }
    // The empty field after a delimiter that ends every line is no column.
    const bool trailingField = layout_.trailingDelimiter && count == columns + 1 && isBlankField(fields[columns]);
    if (count > columns && !trailingField && columns > 0)
        if (const std::optional<std::string_view> rest = textAfterField(line.text, fields[columns - 1], layout_.delimiter))
            passFieldsBeyond(*rest, columns, record, out);
}

// A line whose timestamp stands in one field where the layout has `shift` + 1:
// the layout's columns after the timestamp are its fields `shift` earlier.
void DetectedRecordParser::takeShiftedFields(std::span<const std::string_view> fields, std::size_t count,
                                             std::size_t shift, Record& record, double* values, RecordBlock& out) const
{
    const auto first = static_cast<std::size_t>(layout_.timeColumns.front());
    const std::size_t columns = layout_.columns.size();
    ++out.tally.time;
    for (std::size_t column = 0; column < columns; ++column) {
        if (column >= first && column <= first + shift)
            continue;
        const std::size_t field = column > first ? column - shift : column;
        if (field >= fields.size())
            break;
        const int slot = slotOfColumn_[column];
        if (slot >= 0)
            takeField(fields[field], layout_.decimalMark, layout_.delimiter, record, values[slot], out.tally);
        else
            passField(fields[field], column, layout_.decimalMark, out);
    }
    // Fields past the columns (less the empty one a delimiter that ends the line leaves).
    const std::size_t width = columns - shift;
    const bool trailingField = layout_.trailingDelimiter && count == width + 1 && isBlankField(fields.back());
    for (std::size_t field = width; field < fields.size() && field < count && !trailingField; ++field) {
        record.beyondColumns = true;
        passField(fields[field], columns, layout_.decimalMark, out);
    }
}

// Fields past the layout's columns are read past, each counted by what it
// holds. A line may hold any number of them, so they are split a few at a
// time; `rest` is the text from the first of them on.
void DetectedRecordParser::passFieldsBeyond(std::string_view rest, std::size_t columns, Record& record,
                                            RecordBlock& out) const
{
    record.beyondColumns = true;
    constexpr std::size_t chunk = 64;
    std::string_view fields[chunk];
    const char delimiter = layout_.delimiter;
    for (;;) {
        const std::size_t total = splitFields(rest, delimiter, std::span(fields, chunk));
        const std::size_t n = std::min(total, chunk);
        for (std::size_t k = 0; k < n; ++k) {
            // The empty field after a delimiter that ends the line is no field.
            if (layout_.trailingDelimiter && total <= chunk && k + 1 == total && isBlankField(fields[k]))
                break;
            passField(fields[k], columns, layout_.decimalMark, out);
        }
        const std::optional<std::string_view> next =
            total > chunk ? textAfterField(rest, fields[chunk - 1], delimiter) : std::nullopt;
        if (!next)
            return;
        rest = *next;
    }
}

}  // namespace korvane
