#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/data_row.h"
#include "core/date_format.h"
#include "core/log_line.h"

namespace korvane {

// How a read of one data file ended.
enum class ReadResult {
    finished,  // the file was read to its end
    stopped,   // the read ended early on a stop request; rows aligned before it stay
    failed,    // the read ended on an error; rows aligned before it stay
};

// Lines of a file that gave no readings, by why they were read past.
struct LinesReadPast {
    std::uint64_t blank = 0;        // empty, or white space only
    std::uint64_t marked = 0;       // notes, status lines, repeated headers: no timestamp, a marker word
    std::uint64_t tooShort = 0;     // no timestamp, and too short to hold one
    std::uint64_t noDelimiter = 0;  // no timestamp and no delimiter
    std::uint64_t beforeEarliestYear = 0;
    std::uint64_t outsideWindow = 0;  // outside the daily evaluation window
    std::uint64_t unreadable = 0;     // no timestamp reads (quoted in the log)
    std::uint64_t invalidTime = 0;    // a timestamp that names no moment (quoted in the log)

    std::uint64_t total() const noexcept
    {
        return blank + marked + tooShort + noDelimiter + beforeEarliestYear + outsideWindow + unreadable + invalidTime;
    }
};

// What one file's read did and decided. The front end applies the
// decisions (the date format found, the first day seen) to its options.
struct ReadReport {
    ReadResult result = ReadResult::finished;
    std::uint64_t lines = 0;   // lines stored, and lines skipped with a message
    std::uint64_t blanks = 0;  // empty fields in the columns taken
    // Fields of text in the columns taken, absent in the table, and of them
    // those that read as numbers with the other decimal mark.
    std::uint64_t textValues = 0;
    std::uint64_t otherMarkValues = 0;
    TimeValue firstTime = 0;   // of the first and the last line aligned (0 for none)
    TimeValue lastTime = 0;
    std::optional<DateFormat> formatFound;  // the format the search chose, when it searched
    std::optional<TimeValue> firstDay;      // the time of the first line aligned
    LinesReadPast readPast;
    std::vector<LogLine> messages;  // every line the read logged, in order
};

}  // namespace korvane
