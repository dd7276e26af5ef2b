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
    std::uint64_t tooLong = 0;        // longer than a data line may be (named in the log)
    // A timestamp, and fields that stand across the whitespace-aligned columns (quoted in the log).
    std::uint64_t offColumns = 0;
    // A quoted field that runs past the line's end and is not closed soon after (quoted in the log).
    std::uint64_t openQuote = 0;
    // Rows in the data that name the columns again, in another order or with other names.
    std::uint64_t labelRows = 0;

    std::uint64_t total() const noexcept
    {
        return blank + marked + tooShort + noDelimiter + beforeEarliestYear + outsideWindow + unreadable + invalidTime +
               tooLong + offColumns + openQuote + labelRows;
    }
};

// Where the fields of a file's data lines (the lines with a timestamp)
// went: each field is counted once, so the counts add up to the fields.
struct FieldLedger {
    std::uint64_t time = 0;                 // fields of the timestamp
    std::uint64_t readings = 0;             // numbers taken into the table
    std::uint64_t absent = 0;               // tokens for no reading (NAN, N/A, ---)
    std::uint64_t blank = 0;                // empty fields
    std::uint64_t text = 0;                 // text, where a reading stands or in a column read past
    std::uint64_t passedIndex = 0;          // numbers of an index column (a record number)
    std::uint64_t passedColumns = 0;        // numbers in other columns read past, or beyond the columns
    std::uint64_t passedOutsideWindow = 0;  // numbers of lines outside the evaluation window

    std::uint64_t passed() const noexcept { return passedIndex + passedColumns + passedOutsideWindow; }
    std::uint64_t total() const noexcept { return time + readings + absent + blank + text + passed(); }
};

// How the lines of a file were taken: the rows above the data by role, the
// data lines, and (in LinesReadPast) the lines read past by reason.
struct LineLedger {
    std::uint64_t preamble = 0;     // lines before the labels (or the data)
    std::uint64_t labels = 0;       // label rows
    std::uint64_t units = 0;        // a units row
    std::uint64_t otherHeader = 0;  // other rows between the labels and the data
    std::uint64_t data = 0;         // lines with a timestamp
    // Lines that continue a quoted field begun on the line before (a label or a data line's text).
    std::uint64_t continued = 0;
    // Data lines that held more fields than the file's columns, and the first of them.
    std::uint64_t beyondColumns = 0;
    std::uint64_t firstBeyondColumns = 0;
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
    // Fields of text where a reading stands, per field of a data line
    // (counted from 0, the timestamp's fields included), on every data line.
    std::vector<std::uint64_t> textInField;
    TimeValue firstTime = 0;  // of the first and the last line aligned (0 for none)
    TimeValue lastTime = 0;
    std::optional<DateFormat> formatFound;  // the format the search chose, when it searched
    std::optional<TimeValue> firstDay;      // the time of the first line aligned
    LinesReadPast readPast;
    LineLedger lineLedger;
    FieldLedger fieldLedger;
    // Numbers read past per field of a data line (counted from 0, the
    // timestamp's fields included); the last entry counts those beyond the
    // file's columns.
    std::vector<std::uint64_t> passedInField;
    std::vector<LogLine> messages;  // every line the read logged, in order
};

}  // namespace korvane
