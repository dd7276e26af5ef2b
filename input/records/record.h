#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_row.h"
#include "datetime/date_time_fields.h"

namespace korvane {

// Readings dated before this year are taken for a logger's unset clock.
inline constexpr std::int32_t earliestReadingYear = 1990;

// What a line of a data file turned out to be.
enum class RecordKind : std::uint8_t {
    data,                // a timestamp, and values
    blank,               // empty, or white space only
    marked,              // a note or status line: no timestamp, a marker word
    tooShort,            // no timestamp, and too short to hold one
    noDelimiter,         // no timestamp and no delimiter
    beforeEarliestYear,  // dated before the earliest year a reading may have
    unreadable,          // no timestamp reads
    invalidTime,         // a timestamp that names no moment
    offColumns,          // a timestamp, and fields that do not stand under the file's whitespace-aligned columns
    fewerFields,         // a timestamp, and fewer fields between runs of white space than the file's columns
    openQuote,           // a quoted field that runs past the line's end and is not closed soon after
    labelRow,            // a row that names the columns again, in another order or with other names
};

// One line as record parsing leaves it: its wall-clock date and time, the
// local time they stand for, and where its values are. Parsing touches no
// table, log or settings, so blocks of a file can be parsed on any thread.
struct Record {
    RecordKind kind = RecordKind::data;
    bool columnMismatch = false;  // fewer fields than labels
    // Fields beyond the file's columns: more than its label row names.
    bool beyondColumns = false;
    // The timestamp named its zone or offset: the time is that instant, not
    // a reading of a clock that may repeat an hour.
    bool ownInstant = false;
    // Lines after the first that the record holds: a quoted field of its
    // first line runs over their line ends (at most maxQuotedFieldLines - 1).
    std::uint8_t continuedLines = 0;
    std::uint32_t blanks = 0;  // empty fields among the columns taken
    // Fields among the columns taken that hold text, not a number nor a
    // missing-value token, and of them those that read with the other decimal mark.
    // (A line holds at most limits::maxColumns values.)
    std::uint16_t textValues = 0;
    std::uint16_t otherMarkValues = 0;
    // Numbers taken from the line (the block's tally counts its other fields).
    std::uint16_t readings = 0;
    std::uint32_t valuesAt = 0;    // index of the record's first value in its block
    std::uint32_t lineLength = 0;  // the line's length, its line end counted as one
    DateTimeFields fields;
    TimeValue time = 0;
    std::string_view text;  // the line, valid while its block is
};

// Where the fields of a block's data lines went, besides the readings each
// record counts and the blanks and text where readings stand: the
// timestamp's fields, tokens for no reading anywhere in a line, and of the
// fields read past, the numbers, the text and the empty ones.
struct FieldTally {
    std::uint64_t time = 0;
    std::uint64_t absent = 0;
    std::uint64_t passedNumbers = 0;
    std::uint64_t passedText = 0;
    std::uint64_t passedBlanks = 0;
};

// A row inside the data that names the file's columns again (a logger that
// restarted writes its labels anew).
struct LabelRowSeen {
    std::size_t record = 0;  // its index among the block's records
    bool sameOrder = false;  // the label row's own words in its own order
    // Per column taken: the column taken whose field holds its reading after
    // the row (the identity for the same order); empty where the row names
    // other columns than the label row, or moves one onto a field of another role.
    std::vector<int> slotFrom;
};

// The records of one block of lines and their values: `width` values per
// data record, in the order of the columns taken; NaN stands for absent.
// `passedInField` counts, per field of a data line (the timestamp's fields
// counted), the numbers read past there; the last entry counts those in
// fields beyond the file's columns. The parser sizes it.
struct RecordBlock {
    std::vector<Record> records;
    std::vector<double> values;
    std::size_t width = 0;
    std::vector<std::uint64_t> passedInField;
    // Per field of a data line, the fields of text where a reading stands.
    std::vector<std::uint64_t> textInField;
    FieldTally tally;
    // The text of records whose quoted fields run over line ends, their
    // lines joined (a deque, so that the records' views stay valid).
    std::deque<std::string> joinedTexts;
    // The last record is a line whose quoted field is still open where the
    // block ends (kind openQuote, the block's lines after it taken in): the
    // lines that may close it begin the next block.
    bool endsInOpenQuote = false;
    // Rows among the records that name the columns again, in order.
    std::vector<LabelRowSeen> labelRows;
    // The timestamp's fields of the block's last line as a plain file's
    // parser counted them, and where its first delimiter and its values stood.
    struct TimeFieldsSeen {
        std::size_t firstDelimiter = static_cast<std::size_t>(-1);
        std::size_t valuesAt = 0;
        std::uint64_t fields = 0;
    } timeFieldsSeen;

    static constexpr double absent = std::numeric_limits<double>::quiet_NaN();
    static bool isAbsent(double v) noexcept { return std::isnan(v); }

    void clear()
    {
        records.clear();
        values.clear();
        passedInField.clear();
        textInField.clear();
        tally = FieldTally{};
        joinedTexts.clear();
        endsInOpenQuote = false;
        labelRows.clear();
        timeFieldsSeen = TimeFieldsSeen{};
    }

    // Counts a number read past in field `field`, or beyond the columns.
    void countPassed(std::size_t field) noexcept
    {
        if (passedInField.empty())
            return;
        ++passedInField[std::min(field, passedInField.size() - 1)];
    }

    // Counts a field of text in field `field` where a reading stands.
    void countText(std::size_t field)
    {
        if (textInField.size() <= field)
            textInField.resize(field + 1);
        ++textInField[field];
    }
};

}  // namespace korvane
