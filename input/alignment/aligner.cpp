#include "input/alignment/aligner.h"

#include <string>

#include "core/limits.h"
#include "core/text_fit.h"
#include "datetime/local_time.h"
#include "input/alignment/day_text.h"
#include "input/alignment/interval_snap.h"

namespace korvane {

namespace {

// A line this many seconds, or more, behind the line before (give or take
// whole minutes) is taken as a logger clock step back.
constexpr TimeValue backStepThreshold = 11;
constexpr TimeValue backStep = 10;

}  // namespace

Aligner::Aligner(TimeSeriesTable& table, std::vector<int> columnOf, const ReadSettings& settings, ReadReport& report,
                 MessageLog& log)
    : table_(table), columnOf_(std::move(columnOf)), width_(table.labelCount()), interval_(settings.interval),
      averaging_(settings.reduction == Reduction::average), report_(report), log_(log), counts_(columnOf_.size())
{
    if (settings.bracketEnabled)
        window_.emplace(settings.bracketStart, settings.bracketEnd);
}

void Aligner::take(const RecordBlock& block)
{
    for (const Record& record : block.records) {
        switch (record.kind) {
        case RecordKind::data:
            takeData(record, block.values.data() + record.valuesAt);
            break;
        case RecordKind::blank:
            ++report_.readPast.blank;
            break;
        case RecordKind::marked:
            ++report_.readPast.marked;
            break;
        case RecordKind::tooShort:
            ++report_.readPast.tooShort;
            break;
        case RecordKind::noDelimiter:
            ++report_.readPast.noDelimiter;
            break;
        case RecordKind::beforeEarliestYear:
            ++report_.readPast.beforeEarliestYear;
            break;
        case RecordKind::unreadable:
            ++report_.readPast.unreadable;
            quote(record.kind, record);
            break;
        case RecordKind::invalidTime:
            ++report_.readPast.invalidTime;
            ++report_.lines;
            quote(record.kind, record);
            break;
        }
    }
}

void Aligner::quote(RecordKind kind, const Record& record)
{
    std::size_t& quoted = kind == RecordKind::unreadable ? quotedUnreadable_ : quotedInvalid_;
    if (quoted++ >= limits::maxQuotedLinesPerKind)
        return;
    std::string_view text = record.text.substr(0, record.text.find('\0'));
    if (kind == RecordKind::unreadable)
        log_.append(Severity::warning, "Line without a readable date and time, read past:");
    else
        log_.append(Severity::warning,
                    "Error processing line- line skipped- line length " + std::to_string(record.lineLength));
    log_.append(Severity::warning, fitText(text, limits::maxQuotedLineBytes));
}

void Aligner::takeData(const Record& record, const double* values)
{
    TimeValue t = record.time;
    DateTimeFields fields = record.fields;
    TimeValue lineTime = t;  // the time made from the fields, for the window and the snapping
    if (!newestFirst_ && (previousTime_ - t) % 60 >= backStepThreshold) {
        t -= backStep;
        // The whole date is taken from the new time, so a step back over
        // midnight stays on the previous day.
        fields = localFields(t);
        std::optional<TimeValue> again = makeLocalTime(fields);
        if (!again) {
            ++report_.readPast.invalidTime;
            ++report_.lines;
            quote(RecordKind::invalidTime, record);
            return;
        }
        lineTime = *again;
    }
    report_.lastTime = t;
    if (!firstSet_) {
        firstSet_ = true;
        report_.firstTime = t;
        report_.firstDay = t;
        log_.append(Severity::info, fitText("Starting day " + longDateText(t), limits::maxNoteBytes));
    }
    noteDay(t);

    if (window_ && !window_->keeps(fields)) {
        ++report_.readPast.outsideWindow;
        return;
    }
    if (record.columnMismatch && mismatches_++ < limits::maxQuotedLinesPerKind)
        log_.append(Severity::warning, "!!!!! ERROR reading data- column mismatch !!!!!");
    report_.blanks += record.blanks;

    const TimeValue snapped = lineTime + snapOffset(interval_, fields.minute, fields.second);
    if (interval_ == Interval::none && report_.lines > 0 && snapped == previousRow_)
        ++sharedSecond_;
    previousRow_ = snapped;
    bool created = false;
    DataRow& row = table_.rowAt(snapped, width_, created);
    store(row, values);
    ++report_.lines;
}

void Aligner::store(DataRow& row, const double* values)
{
    const std::size_t taken = columnOf_.size();
    if (taken == 0)
        return;
    if (row.size() < width_)
        row.resize(width_);
    const std::size_t size = row.size();
    if (!averaging_) {
        for (std::size_t k = 0; k < taken; ++k) {
            const double v = values[k];
            const auto c = static_cast<std::size_t>(columnOf_[k]);
            if (!RecordBlock::isAbsent(v) && c < size)
                row.set(c, v);
        }
        return;
    }
    if (row.tag == 0)
        row.tag = counts_.addRow();
    std::uint8_t* const counts = counts_.cells(row.tag);
    for (std::size_t k = 0; k < taken; ++k) {
        const double v = values[k];
        const auto c = static_cast<std::size_t>(columnOf_[k]);
        if (RecordBlock::isAbsent(v) || c >= size)
            continue;
        if (counts_.add(counts, row.tag, k) != 0)
            row.setValue(c, row.value(c) + v);  // the sum, until finish() divides it
        else
            row.set(c, v);
    }
}

void Aligner::finish()
{
    const std::size_t taken = columnOf_.size();
    if (counts_.rows() != 0) {
        table_.changeRows([](const DataRow& row) { return row.tag != 0; },
                          [&](DataRow& row) {
                              for (std::size_t k = 0; k < taken; ++k) {
                                  const auto c = static_cast<std::size_t>(columnOf_[k]);
                                  const std::uint32_t count = counts_.count(row.tag, k);
                                  if (count > 1 && c < row.size())
                                      row.setValue(c, row.value(c) / count);
                              }
                              row.tag = 0;
                          });
    }
    counts_ = ReadingCounts(taken);
    if (sharedSecond_ > 0)
        log_.append(Severity::info, std::to_string(sharedSecond_) +
                                        (sharedSecond_ == 1 ? " reading shared" : " readings shared") +
                                        " the second of the line before; each second's readings were " +
                                        (averaging_ ? "averaged." : "reduced to the last one."));
    if (mismatches_ > limits::maxQuotedLinesPerKind)
        log_.append(Severity::warning, std::to_string(mismatches_ - limits::maxQuotedLinesPerKind) +
                                           " more lines with fewer fields than labels.");
    for (auto [quoted, what] : {std::pair{quotedUnreadable_, "lines without a readable date and time"},
                                std::pair{quotedInvalid_, "lines skipped for a date or time that names no moment"}})
        if (quoted > limits::maxQuotedLinesPerKind)
            log_.append(Severity::warning,
                        std::to_string(quoted - limits::maxQuotedLinesPerKind) + " more " + what + ".");
}

// Announces each new local day of month.
void Aligner::noteDay(TimeValue t)
{
    // Lines of one minute share their day; only a new minute asks the calendar.
    int day = previousDay_;
    if (t < dayKnownFrom_ || t >= dayKnownUntil_) {
        DateTimeFields local = localFields(t);
        day = local.day;
        dayKnownFrom_ = t - local.second;
        dayKnownUntil_ = dayKnownFrom_ + 60;
    }
    if (!previousSet_) {
        previousSet_ = true;
        previousTime_ = t;
        previousDay_ = day;
    }
    if (day != previousDay_)
        log_.append(Severity::info, fitText("Starting day " + longDateText(t), limits::maxNoteBytes));
    previousTime_ = t;
    previousDay_ = day;
}

bool runsNewestFirst(const RecordBlock& block) noexcept
{
    std::size_t back = 0;
    std::size_t forward = 0;
    std::optional<TimeValue> previous;
    for (const Record& record : block.records) {
        if (record.kind != RecordKind::data)
            continue;
        if (previous && record.time < *previous)
            ++back;
        else if (previous && record.time > *previous)
            ++forward;
        previous = record.time;
    }
    return back >= 2 && forward * 10 <= back;
}

}  // namespace korvane
