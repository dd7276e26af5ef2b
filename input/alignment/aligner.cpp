#include "input/alignment/aligner.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "core/limits.h"
#include "core/text_fit.h"
#include "datetime/local_time.h"
#include "input/alignment/day_text.h"
#include "input/alignment/interval_snap.h"
#include "input/fields/quoted_line_ends.h"
#include "input/layout/time_steps.h"

namespace korvane {

namespace {

// Marks of rows met once by a read, one per read: 2^31 reads before a mark comes again.
std::atomic<std::uint32_t> nextReadMark{0};

// A line this many seconds, or more, behind the line before (give or take
// whole minutes) is taken as a logger clock step back.
constexpr TimeValue backStepThreshold = 11;
constexpr TimeValue backStep = 10;

std::string twoDigits(int value)
{
    std::string text = std::to_string(value);
    if (text.size() < 2)
        text.insert(text.begin(), '0');
    return text;
}

std::string timeOfDayText(const TimeOfDay& t)
{
    return twoDigits(t.hour) + ":" + twoDigits(t.minute) + ":" + twoDigits(t.second);
}

// "27/10/2024 02:30:00" (D/M/Y, as the read's summary writes times).
std::string fieldsText(const DateTimeFields& f)
{
    return twoDigits(f.day) + "/" + twoDigits(f.month) + "/" + std::to_string(f.year) + " " + twoDigits(f.hour) + ":" +
           twoDigits(f.minute) + ":" + twoDigits(f.second);
}

}  // namespace

Aligner::Aligner(TimeSeriesTable& table, std::vector<int> columnOf, const ReadSettings& settings, ClockCorrection clock,
                 ReadReport& report, MessageLog& log)
    : table_(table), columnOf_(std::move(columnOf)), width_(table.labelCount()), interval_(settings.interval),
      averaging_(settings.reduction == Reduction::average), clock_(std::move(clock)), report_(report), log_(log),
      counts_(columnOf_.size()), readMark_(firstReadMark | nextReadMark.fetch_add(1, std::memory_order_relaxed))
{
    if (settings.bracketEnabled) {
        window_.emplace(settings.bracketStart, settings.bracketEnd);
        if (window_->keepsNothing())
            log_.append(Severity::warning, "The evaluation window " + timeOfDayText(settings.bracketStart) + "-" +
                                               timeOfDayText(settings.bracketEnd) +
                                               " closes before it opens: it is empty, and no reading is kept.");
    }
}

void Aligner::take(RecordBlock& block, BlockReadings& readings, std::size_t from)
{
    readings.times.clear();
    readings.values.clear();
    std::vector<std::uint64_t>& passed = report_.passedInField;
    if (passed.size() < block.passedInField.size())
        passed.resize(block.passedInField.size());
    for (std::size_t i = 0; i < block.passedInField.size(); ++i)
        passed[i] += block.passedInField[i];
    std::vector<std::uint64_t>& texts = report_.textInField;
    if (texts.size() < block.textInField.size())
        texts.resize(block.textInField.size());
    for (std::size_t i = 0; i < block.textInField.size(); ++i)
        texts[i] += block.textInField[i];
    FieldLedger& fields = report_.fieldLedger;
    const FieldTally& tally = block.tally;
    fields.time += tally.time;
    fields.absent += tally.absent;
    fields.blank += tally.passedBlanks;
    fields.text += tally.passedText;
    fields.passedColumns += tally.passedNumbers;
    // The next row that names the columns again, and whether the readings move to other columns.
    const std::vector<LabelRowSeen>& labelRows = block.labelRows;
    std::size_t labelRow = 0;
    while (labelRow < labelRows.size() && labelRows[labelRow].record < from)
        ++labelRow;
    constexpr std::size_t noRow = static_cast<std::size_t>(-1);
    std::size_t labelRowAt = labelRow < labelRows.size() ? labelRows[labelRow].record : noRow;
    bool moving = !slotFrom_.empty();
    const std::size_t records = block.records.size();
    for (std::size_t r = from; r < records; ++r) {
        const Record& record = block.records[r];
        ++line_;
        if (r == labelRowAt) {
            meetLabelRow(labelRows[labelRow], record);
            labelRowAt = ++labelRow < labelRows.size() ? labelRows[labelRow].record : noRow;
            moving = !slotFrom_.empty();
        }
        switch (record.kind) {
        case RecordKind::data: {
            countFields(record);
            double* values = block.values.data() + record.valuesAt;
            if (moving) {
                unmoved_.assign(values, values + slotFrom_.size());
                for (std::size_t k = 0; k < slotFrom_.size(); ++k)
                    values[k] = unmoved_[static_cast<std::size_t>(slotFrom_[k])];
            }
            takeData(record, values, readings);
            break;
        }
        case RecordKind::labelRow:
            ++report_.readPast.labelRows;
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
        case RecordKind::offColumns:
        case RecordKind::fewerFields:
            ++report_.readPast.offColumns;
            quote(record.kind, record);
            break;
        case RecordKind::openQuote:
            ++report_.readPast.openQuote;
            quote(record.kind, record);
            break;
        }
        // The lines its quoted field ran over.
        if (record.continuedLines != 0) {
            line_ += record.continuedLines;
            report_.lineLedger.continued += record.continuedLines;
        }
    }
    store(readings);
}

// Counts where the fields of a data line went; its readings are counted
// once the window has kept or passed the line.
void Aligner::countFields(const Record& record)
{
    FieldLedger& fields = report_.fieldLedger;
    fields.blank += record.blanks;
    fields.text += record.textValues;
    LineLedger& lines = report_.lineLedger;
    ++lines.data;
    if (record.beyondColumns && lines.beyondColumns++ == 0)
        lines.firstBeyondColumns = line_;
}

// Readings that run forward in time are stored in one pass over the rows
// they go to; others row by row. Either way in file order.
void Aligner::store(const BlockReadings& readings)
{
    // The memory that counting the block's readings takes is taken first,
    // so that once the rows they go to are the table's, each gets its
    // readings even when memory runs out (a cell past 255 readings aside).
    if (averaging_ && !columnOf_.empty()) {
        const std::size_t n = readings.times.size();
        counts_.reserveRows(n);
        if (counts_.rows() < maxCountedTimes)
            countedTimes_.reserve(std::min(maxCountedTimes, countedTimes_.size() + n));
    }
    if (std::is_sorted(readings.times.begin(), readings.times.end())) {
        table_.visitRowsAt(readings.times, width_,
                           [&](DataRow& row, std::size_t i) { store(row, readings.values[i]); });
        return;
    }
    bool created = false;
    for (std::size_t i = 0; i < readings.times.size(); ++i)
        store(table_.rowAt(readings.times[i], width_, created), readings.values[i]);
}

void Aligner::quote(RecordKind kind, const Record& record)
{
    std::size_t& quoted = kind == RecordKind::unreadable                                      ? quotedUnreadable_
                          : kind == RecordKind::offColumns || kind == RecordKind::fewerFields ? quotedOffColumns_
                          : kind == RecordKind::openQuote                                     ? quotedOpenQuotes_
                                                                                              : quotedInvalid_;
    if (quoted++ >= limits::maxQuotedLinesPerKind)
        return;
    std::string_view text = record.text.substr(0, record.text.find('\0'));
    if (kind == RecordKind::unreadable)
        log_.append(Severity::warning, "Line without a readable date and time, read past:");
    else if (kind == RecordKind::openQuote)
        log_.append(
            Severity::warning,
            "Line " + std::to_string(line_) +
                (record.continuedLines > 0
                     ? " opens a quoted field that the lines after it do not close; it was read past with the " +
                           std::to_string(record.continuedLines) + (record.continuedLines == 1 ? " line" : " lines") +
                           " after it:"
                     : " opens a quoted field that is not closed within " + std::to_string(maxQuotedFieldLines) +
                           " lines; it was read past, and the lines after it on their own:"));
    else if (kind == RecordKind::fewerFields)
        log_.append(Severity::warning, "Line " + std::to_string(line_) +
                                           " holds fewer fields between runs of white space than the file has "
                                           "columns, so its readings cannot be placed; it was read past rather "
                                           "than read with its readings shifted:");
    else if (kind == RecordKind::offColumns)
        log_.append(Severity::warning, "Line " + std::to_string(line_) +
                                           " holds fields that stand across the file's columns; it was read past "
                                           "rather than read with its readings shifted:");
    else
        log_.append(Severity::warning,
                    "Error processing line- line skipped- line length " + std::to_string(record.lineLength));
    log_.append(Severity::warning, fitText(text, limits::maxQuotedLineBytes));
}

// A row inside the data that names the columns again. In another order, it
// binds the readings after it to the labels it names; in the label row's
// order, to the label row's again; with other names, the readings after it
// are read as the label row names them, and a warning says so.
void Aligner::meetLabelRow(const LabelRowSeen& seen, const Record& record)
{
    std::vector<int> slotFrom = seen.slotFrom;
    bool moves = false;
    for (std::size_t k = 0; k < slotFrom.size(); ++k)
        moves = moves || slotFrom[k] != static_cast<int>(k);
    if (!moves)
        slotFrom.clear();
    const bool changes = slotFrom != slotFrom_;
    slotFrom_ = std::move(slotFrom);
    const std::string line = "Line " + std::to_string(line_);
    const std::string text = fitText(record.text.substr(0, record.text.find('\0')), limits::maxQuotedLineBytes);
    if (seen.slotFrom.empty()) {
        if (otherLabelRows_++ < limits::maxQuotedLinesPerKind)
            log_.append(Severity::warning,
                        line + " names other columns than the label row" +
                            (labelRowLine_ > 0 ? " on line " + std::to_string(labelRowLine_) + " (" +
                                                     fitText(labelRowText_, limits::maxQuotedLineBytes) + ")"
                                               : std::string()) +
                            "; the readings after it are read as the label row names them: " + text);
        return;
    }
    if (!changes || reorderedLabelRows_++ >= limits::maxQuotedLinesPerKind)
        return;
    if (slotFrom_.empty())
        log_.append(Severity::note, line + " names the columns again in the label row's order; the readings after it "
                                           "are taken under those labels.");
    else
        log_.append(Severity::note, line +
                                        " names the columns again in another order; the readings after it are "
                                        "taken under the labels it names: " +
                                        text);
}

// A wall-clock time in the hour the clocks repeat converts to the earlier of
// its two instants. In file order the later one is recognisable: the times
// step back into that hour by about its length (by half of it or more, far
// more than a clock correction), and from there to the hour's end every line
// belongs to the later instant. Lines an hour apart step back by nothing:
// there a line that repeats the time before it is the later instant when
// that keeps the step of the line before (02:00 after 01:00 and 02:00), and
// a line written twice otherwise. In a newest-first file the later instant
// is the one that keeps the times running back.
TimeValue Aligner::placeInRepeatedHour(const Record& record)
{
    auto laterInstant = [this](TimeValue time) {
        return mayBeRepeated(time) ? laterInstantOfSameWallClock(time, clock_) : std::nullopt;
    };
    const TimeValue t = record.time;
    if (!previousSet_ || anyOrder_ || record.ownInstant)
        return t;
    std::optional<TimeValue> later;
    if (newestFirst_) {
        later = t < previousTime_ ? laterInstant(t) : std::nullopt;
        if (later && *later >= previousTime_)
            later.reset();
    } else if (inRepeatedHour_) {
        later = laterInstant(t);
        inRepeatedHour_ = later.has_value();
    } else if (t < previousTime_) {
        later = laterInstant(t);
        if (later && (*later <= previousTime_ || 2 * (previousTime_ - t) < *later - t))
            later.reset();
        inRepeatedHour_ = later.has_value();
    } else if (t == previousTime_ && previousStep_ > 0) {
        later = laterInstant(t);
        if (later && *later - t != previousStep_)
            later.reset();
        inRepeatedHour_ = later.has_value();
    }
    if (!later)
        return t;
    if (repeatedHourLines_++ == 0)
        firstRepeated_ = *later;
    return *later;
}

// A repeated hour lasts half an hour or more, so it holds an end of every
// quarter hour it touches: asking at the two ends of a time's quarter hour,
// once per quarter hour, spares the question for every line of a newest-first
// file.
bool Aligner::mayBeRepeated(TimeValue t)
{
    constexpr TimeValue quarter = 900;
    const TimeValue start = (t >= 0 ? t / quarter : (t - quarter + 1) / quarter) * quarter;
    if (start != repeatQuarter_) {
        repeatQuarter_ = start;
        repeatQuarterTouched_ =
            laterInstantOfSameWallClock(start, clock_) || laterInstantOfSameWallClock(start + quarter - 1, clock_);
    }
    return repeatQuarterTouched_;
}

void Aligner::takeData(const Record& record, const double* values, BlockReadings& readings)
{
    TimeValue t = placeInRepeatedHour(record);
    // The later instant of a repeated hour shows the same local wall clock,
    // unless the file's clock is another zone's.
    DateTimeFields fields = t == record.time ? record.fields : localFields(t);
    TimeValue lineTime = t;  // the time the fields stand for, for the window and the snapping
    const bool steppedBack = noteStepBack(t);
    if (!newestFirst_ && !anyOrder_ && (previousTime_ - t) % 60 >= backStepThreshold) {
        ++linesTakenEarlier_;
        movedStepsBack_ += steppedBack;
        t -= backStep;
        // The whole date is taken from the new time, so a step back over
        // midnight stays on the previous day.
        fields = localFields(t);
        lineTime = t;
    }
    report_.lastTime = t;
    if (!firstSet_) {
        firstSet_ = true;
        report_.firstTime = t;
        report_.firstDay = t;
        log_.append(Severity::info, fitText("Starting day " + longDateText(t), limits::maxNoteBytes));
    }
    noteDay(t);
    countSkippedHour(t, fields);

    if (window_ && !window_->keeps(fields)) {
        ++report_.readPast.outsideWindow;
        report_.fieldLedger.passedOutsideWindow += record.readings;
        return;
    }
    report_.fieldLedger.readings += record.readings;
    if (record.columnMismatch && mismatches_++ < limits::maxQuotedLinesPerKind)
        log_.append(Severity::warning, "!!!!! ERROR reading data- column mismatch !!!!!");
    report_.blanks += record.blanks;
    report_.textValues += record.textValues;
    report_.otherMarkValues += record.otherMarkValues;

    const TimeValue snapped = lineTime + snapOffset(interval_, fields.minute, fields.second);
    if (interval_ == Interval::none && report_.lines > 0 && snapped == previousRow_)
        ++sharedSecond_;
    previousRow_ = snapped;
    readings.times.push_back(snapped);
    readings.values.push_back(values);
    ++report_.lines;
}

void Aligner::store(DataRow& row, const double* values)
{
    const std::size_t taken = columnOf_.size();
    if (taken == 0)
        return;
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
    // The first reading of this file in the row: when it holds every column
    // taken, the row is only marked; a count is kept from the second on.
    const bool counted = row.tag != 0 && row.tag < firstReadMark;
    if (!counted && row.tag != readMark_ && storeFirstWhole(row, values))
        return;
    if (!counted)
        countRow(row, row.tag == readMark_);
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

// Stores a reading with a value in every column taken, and marks the row as
// met once by this file; false, storing nothing, when a value is missing.
bool Aligner::storeFirstWhole(DataRow& row, const double* values)
{
    const std::size_t taken = columnOf_.size();
    for (std::size_t k = 0; k < taken; ++k)
        if (RecordBlock::isAbsent(values[k]) || static_cast<std::size_t>(columnOf_[k]) >= row.size())
            return false;
    for (std::size_t k = 0; k < taken; ++k)
        row.set(static_cast<std::size_t>(columnOf_[k]), values[k]);
    row.tag = readMark_;
    return true;
}

// Gives the row a count of its readings in this file: none yet, or one in
// every column taken when it was met once with all of them.
void Aligner::countRow(DataRow& row, bool metOnce)
{
    if (counts_.rows() < maxCountedTimes)
        countedTimes_.push_back(row.time);
    else
        std::vector<TimeValue>().swap(countedTimes_);  // finish() walks the table instead
    row.tag = counts_.addRow();
    if (metOnce) {
        std::uint8_t* const counts = counts_.cells(row.tag);
        for (std::size_t k = 0; k < columnOf_.size(); ++k)
            counts_.add(counts, row.tag, k);
    }
}

void Aligner::finish()
{
    const std::size_t taken = columnOf_.size();
    // Only the rows met more than once, or first without every column, hold
    // sums to divide and numbers to clear: few of them are found by their
    // times, many by a walk over the table.
    auto divide = [&](DataRow& row) {
        for (std::size_t k = 0; k < taken; ++k) {
            const auto c = static_cast<std::size_t>(columnOf_[k]);
            const std::uint32_t count = counts_.count(row.tag, k);
            if (count > 1 && c < row.size())
                row.setValue(c, row.value(c) / count);
        }
        row.tag = 0;
    };
    if (counts_.rows() > countedTimes_.size()) {
        table_.changeRows([](const DataRow& row) { return row.tag != 0 && row.tag < firstReadMark; }, divide);
    } else if (!countedTimes_.empty()) {
        if (!std::is_sorted(countedTimes_.begin(), countedTimes_.end()))
            std::sort(countedTimes_.begin(), countedTimes_.end());
        table_.visitRowsAt(countedTimes_, 0, [&](DataRow& row, std::size_t) { divide(row); });
    }
    countedTimes_.clear();
    counts_ = ReadingCounts(taken);
    if (sharedSecond_ > 0)
        log_.append(Severity::note, std::to_string(sharedSecond_) +
                                        (sharedSecond_ == 1 ? " reading shared" : " readings shared") +
                                        " the second of the line before; each second's readings were " +
                                        (averaging_ ? "averaged." : "reduced to the last one."));
    if (mismatches_ > limits::maxQuotedLinesPerKind)
        log_.append(Severity::warning, std::to_string(mismatches_ - limits::maxQuotedLinesPerKind) +
                                           " more lines with fewer fields than labels.");
    if (stepsBack_ > 0) {
        const std::string step =
            "from " + fieldsText(localFields(firstStepBackFrom_)) + " to " + fieldsText(localFields(firstStepBackTo_));
        // Only the lines the 10-second rule left alone keep their own time.
        std::string kept = "; each line keeps its own time.";
        if (movedStepsBack_ == stepsBack_)
            kept = stepsBack_ == 1 ? "; the line it stepped back to was taken 10 seconds earlier."
                                   : "; each line stepped back to was taken 10 seconds earlier.";
        else if (movedStepsBack_ > 0)
            kept = "; " + std::to_string(movedStepsBack_) + " of the lines stepped back to " +
                   (movedStepsBack_ == 1 ? "was" : "were") +
                   " taken 10 seconds earlier, the others keep their own time.";
        if (relativeTimes_)
            kept += " Times counted from the file's start that step back may count from another start.";
        log_.append(relativeTimes_ ? Severity::warning : Severity::note,
                    "The file's times step back " +
                        (stepsBack_ == 1 ? "once, " + step : std::to_string(stepsBack_) + " times, the first " + step) +
                        kept);
    }
    if (linesTakenEarlier_ > 0)
        log_.append(Severity::note, std::to_string(linesTakenEarlier_) +
                                        (linesTakenEarlier_ == 1 ? " line that stood" : " lines that stood") +
                                        " 11 to 59 seconds (past whole minutes) behind the line before " +
                                        (linesTakenEarlier_ == 1 ? "was" : "were") + " taken 10 seconds earlier.");
    if (repeatedHourLines_ > 0)
        log_.append(Severity::note,
                    std::to_string(repeatedHourLines_) + (repeatedHourLines_ == 1 ? " reading" : " readings") +
                        " in the hour repeated when the clocks went back (from " +
                        fieldsText(localFields(firstRepeated_)) + " on) " + (repeatedHourLines_ == 1 ? "was" : "were") +
                        " taken as the later of its two instants.");
    if (skippedHourLines_ > 0)
        log_.append(Severity::warning,
                    std::to_string(skippedHourLines_) + (skippedHourLines_ == 1 ? " reading is" : " readings are") +
                        " dated in the hour skipped when the clocks went forward; each was placed where the "
                        "system's local time puts it (the first, " +
                        fieldsText(firstSkipped_) + ", at " + fieldsText(localFields(firstSkippedTime_)) + ").");
    if (otherLabelRows_ > limits::maxQuotedLinesPerKind)
        log_.append(Severity::warning, std::to_string(otherLabelRows_ - limits::maxQuotedLinesPerKind) +
                                           " more rows inside the data named other columns than the label row.");
    if (reorderedLabelRows_ > limits::maxQuotedLinesPerKind)
        log_.append(Severity::note, std::to_string(reorderedLabelRows_ - limits::maxQuotedLinesPerKind) +
                                        " more rows inside the data named the columns in another order.");
    for (auto [quoted, what] : {std::pair{quotedUnreadable_, "lines without a readable date and time"},
                                std::pair{quotedInvalid_, "lines skipped for a date or time that names no moment"},
                                std::pair{quotedOffColumns_, "lines read past for fields across the columns"},
                                std::pair{quotedOpenQuotes_, "lines read past for a quote not closed"}})
        if (quoted > limits::maxQuotedLinesPerKind)
            log_.append(Severity::warning,
                        std::to_string(quoted - limits::maxQuotedLinesPerKind) + " more " + what + ".");
}

// A clock set back (by more than a minute) in a file that runs forward: the
// first such step is named when the file is done.
bool Aligner::noteStepBack(TimeValue t)
{
    constexpr TimeValue minute = 60;
    if (newestFirst_ || anyOrder_ || !previousSet_ || previousTime_ - t <= minute)
        return false;
    if (stepsBack_++ == 0) {
        firstStepBackFrom_ = previousTime_;
        firstStepBackTo_ = t;
    }
    return true;
}

// Announces each new local day of month.
void Aligner::noteDay(TimeValue t)
{
    // Lines of one minute share their day; only a new minute asks the calendar.
    if (t < dayKnownFrom_ || t >= dayKnownUntil_) {
        const DateTimeFields local = localFields(t);
        knownDay_ = local.day;
        knownDate_ = (local.year * 13 + local.month) * 32 + local.day;
        knownHour_ = local.hour;
        knownMinute_ = local.minute;
        dayKnownFrom_ = t - local.second;
        dayKnownUntil_ = dayKnownFrom_ + 60;
    }
    const bool first = !previousSet_;
    if (first) {
        previousSet_ = true;
        previousTime_ = t;
        previousDay_ = knownDay_;
    }
    // Lines in no order of time would change the day on every other line:
    // there each day is named once, when it is first met.
    const bool newDay = anyOrder_ ? daysMet_.insert(knownDate_).second && !first : knownDay_ != previousDay_;
    if (newDay)
        log_.append(Severity::info, fitText("Starting day " + longDateText(t), limits::maxNoteBytes));
    previousStep_ = first ? 0 : t - previousTime_;
    previousTime_ = t;
    previousDay_ = knownDay_;
}

// A reading's own wall-clock time that the local clock never showed lies in
// the hour skipped when the clocks go forward; the conversion moved it on.
// noteDay has just read the local minute of `t`.
void Aligner::countSkippedHour(TimeValue t, const DateTimeFields& fields)
{
    if (fields.hour == knownHour_ && fields.minute == knownMinute_)
        return;
    if (skippedHourLines_++ == 0) {
        firstSkipped_ = fields;
        firstSkippedTime_ = t;
    }
}

RecordOrder recordOrderOf(const RecordBlock& block) noexcept
{
    std::size_t back = 0;
    std::size_t forward = 0;
    std::size_t steps = 0;
    std::optional<TimeValue> previous;
    for (const Record& record : block.records) {
        if (record.kind != RecordKind::data)
            continue;
        if (previous) {
            ++steps;
            back += record.time < *previous;
            forward += record.time > *previous;
        }
        previous = record.time;
    }
    if (back >= 2 && forward * 10 <= back)
        return RecordOrder::newestFirst;
    StepSummary summary;
    summary.steps = steps;
    summary.reversals = std::min(back, forward);
    return jumpsBackAndForth(summary) ? RecordOrder::none : RecordOrder::oldestFirst;
}

}  // namespace korvane
