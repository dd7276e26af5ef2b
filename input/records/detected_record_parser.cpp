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
{}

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
    const std::optional<PatternTime> read =
        complete ? layout_.timePattern->read(std::span<const std::string_view>(timeFields, parts)) : std::nullopt;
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
    double* values = out.values.data() + record.valuesAt;
    const std::size_t present = std::min(count, columns);
    for (std::size_t column = 0; column < present; ++column) {
        const int slot = slotOfColumn_[column];
        if (slot < 0)
            continue;
        if (std::optional<double> v = readValueQuickly(fields[column], layout_.decimalMark))
            values[slot] = *v;
        else if (isBlankField(fields[column]))
            ++record.blanks;
        else
            countIfText(fields[column], layout_.decimalMark, layout_.delimiter, record);
    }
}

}  // namespace korvane
