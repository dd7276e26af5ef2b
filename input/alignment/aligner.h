#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/message_log.h"
#include "core/read_settings.h"
#include "core/time_series_table.h"
#include "datetime/clock_correction.h"
#include "input/alignment/evaluation_window.h"
#include "input/alignment/reading_counts.h"
#include "input/read_report.h"
#include "input/records/record.h"

namespace korvane {

// The readings of one block that alignment keeps: the time of the row each
// goes to, and its values. Held by the thread that aligns the block, so they
// stay in the cache of its core.
struct BlockReadings {
    std::vector<TimeValue> times;
    std::vector<const double*> values;
};

// The ordered stage of a read: takes a file's records in file order and
// aligns them into the table. Everything that depends on an earlier line
// lives here: the backward-step adjustment, the "Starting day" lines, the
// first and last time. Each reading is snapped to the interval and kept
// when it lies in the evaluation window; the readings of one interval and
// column within the file are reduced to their mean (the sum in file order
// over their count) or to the last one, and replace what an earlier file
// left in that cell.
class Aligner {
public:
    // `columnOf` gives the table column of each column taken from the file;
    // `clock` is how its wall-clock times were read, which says which hour
    // its clock repeats when the clocks go back.
    Aligner(TimeSeriesTable& table, std::vector<int> columnOf, const ReadSettings& settings, ClockCorrection clock,
            ReadReport& report, MessageLog& log);
    Aligner(const Aligner&) = delete;
    Aligner& operator=(const Aligner&) = delete;

    // The file's times run backwards throughout (newest first): every line
    // keeps its own time, with no backward-step adjustment.
    void readNewestFirst() noexcept { newestFirst_ = true; }
    // The file's lines are in no order of time: every line keeps its own
    // time, as the system's conversion gives it. A step back says nothing of
    // a clock correction or a repeated hour here.
    void readInAnyOrder() noexcept { anyOrder_ = true; }
    // The file's times count from one start: a step back is a count that
    // began again from a start the file does not give, or a line that is no
    // reading, and is named in a warning.
    void readRelativeTimes() noexcept { relativeTimes_ = true; }

    // The line number of the first record the aligner is given (its records
    // are the file's lines from there on, one each).
    void startAtLine(std::uint64_t line) noexcept { line_ = line - 1; }

    // The line number of the last record aligned (before the first, the
    // line before it).
    std::uint64_t lastLine() const noexcept { return line_; }
    // Counts a line between two blocks that was read past for being longer
    // than a line may be; returns its line number.
    std::uint64_t readPastLongLine() noexcept
    {
        ++report_.readPast.tooLong;
        return ++line_;
    }

    // Aligns the records of one block, in order; `readings` is room for the
    // block's readings while it is aligned. Counts where every field of
    // every data line went in the report's ledger.
    // Records before `from` are passed over: they were taken in with a line before them.
    // A row in the block that names the columns again in another order (see
    // LabelRowSeen) binds the readings after it to the labels it names: their
    // values are put in the label row's order in place.
    void take(RecordBlock& block, BlockReadings& readings, std::size_t from = 0);

    // The file's label row, for naming it where a row inside the data names other columns.
    void nameLabelRow(std::uint64_t line, std::string text)
    {
        labelRowLine_ = line;
        labelRowText_ = std::move(text);
    }

    // Ends the file: the sums become means and the rows are released.
    // Called once, whatever the read's outcome.
    void finish();

private:
    void countFields(const Record& record);
    void takeData(const Record& record, const double* values, BlockReadings& readings);
    TimeValue placeInRepeatedHour(const Record& record);
    bool mayBeRepeated(TimeValue t);
    void noteDay(TimeValue t);
    bool noteStepBack(TimeValue t);
    void countSkippedHour(TimeValue t, const DateTimeFields& fields);
    void quote(RecordKind kind, const Record& record);
    void meetLabelRow(const LabelRowSeen& seen, const Record& record);
    void store(const BlockReadings& readings);
    void store(DataRow& row, const double* values);
    bool storeFirstWhole(DataRow& row, const double* values);
    void countRow(DataRow& row, bool metOnce);

    TimeSeriesTable& table_;
    std::vector<int> columnOf_;
    std::size_t width_;  // values of a row the file fills: the table's label count
    Interval interval_;
    bool averaging_;
    std::optional<EvaluationWindow> window_;
    ClockCorrection clock_;
    ReadReport& report_;
    MessageLog& log_;

    // Row tags from this on mark a row met once by one read; below it they
    // number the rows whose readings this file counts.
    static constexpr std::uint32_t firstReadMark = DataRow::firstReadMark;

    // The readings counted per row (numbered by the row's tag) and column
    // taken, for the rows this file met more than once, or first without a
    // value in every column taken.
    // The time of each such row is kept while there are few of them; past
    // maxCountedTimes, none is, and the end of the file walks the table.
    ReadingCounts counts_;
    std::vector<TimeValue> countedTimes_;
    static constexpr std::size_t maxCountedTimes = 16384;
    // The tag of a row this file met once, with a value in every column taken.
    std::uint32_t readMark_;

    std::uint64_t line_ = 0;  // of the record being aligned
    bool newestFirst_ = false;
    bool anyOrder_ = false;
    bool relativeTimes_ = false;
    // With no interval: readings that share the second of the line before.
    TimeValue previousRow_ = 0;
    std::size_t sharedSecond_ = 0;

    // The hour the clocks repeat when they go back: lines from a step back
    // into it to its end are taken as its later instant.
    bool inRepeatedHour_ = false;
    std::size_t repeatedHourLines_ = 0;
    TimeValue firstRepeated_ = 0;
    // The quarter hour last asked about, and whether a repeated hour touches it.
    TimeValue repeatQuarter_ = std::numeric_limits<TimeValue>::min();
    bool repeatQuarterTouched_ = false;
    // Steps back in time of more than a minute, in a file that runs forward.
    std::size_t stepsBack_ = 0;
    std::size_t movedStepsBack_ = 0;  // of them, the steps whose line the 10-second rule moved
    // Lines taken 10 seconds earlier for standing 11 to 59 seconds behind the line before.
    std::size_t linesTakenEarlier_ = 0;
    TimeValue firstStepBackFrom_ = 0;
    TimeValue firstStepBackTo_ = 0;
    // Readings dated in the hour skipped when the clocks go forward.
    std::size_t skippedHourLines_ = 0;
    DateTimeFields firstSkipped_;
    TimeValue firstSkippedTime_ = 0;

    TimeValue previousTime_ = 0;
    TimeValue previousStep_ = 0;  // from the line before previousTime_'s to it
    int previousDay_ = 0;
    // The local day, date, hour and minute of the minute [dayKnownFrom_, dayKnownUntil_).
    int knownDay_ = 0;
    std::int64_t knownDate_ = 0;
    int knownHour_ = 0;
    int knownMinute_ = 0;
    // The local dates met so far, for a file in no order of time.
    std::unordered_set<std::int64_t> daysMet_;
    TimeValue dayKnownFrom_ = 1;
    TimeValue dayKnownUntil_ = 0;
    bool previousSet_ = false;
    bool firstSet_ = false;
    std::size_t quotedUnreadable_ = 0;
    std::size_t quotedInvalid_ = 0;
    std::size_t quotedOffColumns_ = 0;
    std::size_t quotedOpenQuotes_ = 0;
    // Rows inside the data that name the columns in another order bind the
    // readings after them: per column taken, the one whose value it takes
    // (empty: each its own).
    std::vector<int> slotFrom_;
    std::vector<double> unmoved_;
    std::size_t otherLabelRows_ = 0;
    std::size_t reorderedLabelRows_ = 0;
    std::uint64_t labelRowLine_ = 0;
    std::string labelRowText_;
    std::size_t mismatches_ = 0;
};

// How the data records of a file's first block follow each other in time.
enum class RecordOrder {
    oldestFirst,  // mostly forward, with the odd step back
    newestFirst,  // at least two steps back in time and no more than one step forward in ten
    none,         // back and forth: more than three steps, and more than a tenth, against the others
};
RecordOrder recordOrderOf(const RecordBlock& block) noexcept;

}  // namespace korvane
