#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/log_line.h"
#include "datetime/time_pattern.h"
#include "datetime/time_start.h"
#include "input/layout/layout_sample.h"
#include "input/layout/plain_format.h"
#include "input/layout/row_traits.h"
#include "input/layout/time_steps.h"

namespace korvane {

// The lines of a sample split with one delimiter, and what is asked of the timestamp.
struct TimestampQuery {
    const std::vector<std::string_view>* headLines = nullptr;  // the lines, for quoting them in messages
    const std::vector<std::string_view>* tailLines = nullptr;
    const FieldTable* head = nullptr;
    const FieldTable* tail = nullptr;
    std::size_t firstLine = 0;   // head lines before it are read past (skip hint)
    std::size_t fieldCount = 0;  // the number of fields most lines have
    // Per head line: a row that could name the columns. Data never runs across one.
    const LabelLikeRows* labelLike = nullptr;
    FormatOrder order{DayMonthOrder::dayFirst, false};  // for dates that do not decide it
    const std::vector<int>* hintColumns = nullptr;
    const TimePattern* hintPattern = nullptr;
    bool wholeFile = false;  // the head is the whole file (for the messages)
    // The user named the date format, and with it the order of day and month.
    bool orderNamedByUser = false;
    // LineOrder::any takes a pattern whose times jump back and forth when no
    // other reads; patterns that read as many lines are then taken in the
    // order they are tried (the selected date format's day/month order first),
    // as steadiness says nothing about lines out of order.
    LineOrder lineOrder = LineOrder::steady;
};

struct TimestampFinding {
    std::vector<int> columns;
    TimePattern pattern;
    // A pattern of relative time: the start its counts are read from, when known.
    std::optional<TimeStart> timeStart;
    std::size_t dataLine = 0;  // head index of the first data line
    // Per head line and per tail line: the time read (seconds as
    // wallClockSeconds counts them, less the zone offset where the timestamp
    // carries one), or nothing.
    std::vector<std::optional<std::int64_t>> headTimes;
    std::vector<std::optional<std::int64_t>> tailTimes;
    StepSummary steps;
    std::vector<LogLine> notes;
    // The dates read as well with day and month the other way round and the
    // user named no order: the warning that says which order was taken,
    // without the option that settles it (among `notes` with it).
    std::optional<LogLine> orderGuess;
    // Another reading that reads at least 95 % as many lines: the warning
    // that names it, without the option that chooses it (among `notes` with it).
    std::optional<LogLine> closeCall;
    bool closeCallInOtherColumns = false;  // the other reading reads other columns
    // Many lines that repeat the time before them: the warning that says so (among `notes` with it).
    std::optional<LogLine> repeatedTimes;
    // Hours of 1 to 12 that step back, without AM or PM: the warning (among `notes` with it).
    std::optional<LogLine> twelveHourClock;
};

struct TimestampSearch {
    std::optional<TimestampFinding> finding;
    std::string reason;  // when nothing was found
    std::string option;  // the option that would settle it
};

// Finds the column or columns that hold the timestamp and the pattern that
// reads them: every pattern that the values of a few data lines suggest is
// tried on every sample line; the one that reads the most lines, then the
// one whose times move most steadily, is taken. Patterns that give years
// outside 1970-2100 or times that jump back and forth are not taken; two
// patterns of the same columns that each read lines the other cannot are a
// refusal; two that read alike but disagree are a warning.
TimestampSearch findTimestamp(const TimestampQuery& query);

// The finding's times read again with its pattern and columns, after the
// timestamp took in another column.
void rereadTimes(TimestampFinding& finding, const FieldTable& head, const FieldTable& tail);

}  // namespace korvane
