#pragma once

#include "datetime/clock_correction.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_format.h"
#include "datetime/time_pattern.h"
#include "datetime/time_start.h"
#include "input/layout/file_layout.h"
#include "input/records/record.h"
#include "input/source/line_blocks.h"

namespace korvane {

// Where each column of a data line goes.
struct ColumnSlots {
    // A column of the timestamp.
    static constexpr int time = -2;
    // A column read past.
    static constexpr int passed = -1;

    // Per column of a data line: its place among the columns taken (0, 1,
    // ...), `time` or `passed`. Fields beyond these are read past.
    std::vector<int> slotOfColumn;
    std::size_t width = 0;  // columns taken
};

// How the lines of one file become records.
struct RecordLayout {
    char delimiter = ',';
    char decimalMark = '.';
    // The mark between groups of three digits, where the file groups them:
    // read only where the quick read of a short number stops at it.
    DigitGroup digitGroup = DigitGroup::none;
    // A date format's timestamp at the front of every line (the plain
    // layout), read where the line's delimiter may be the file's, a
    // semicolon or a comma; or else the layout's time pattern over its time columns.
    std::optional<DateFormat> leadingFormat;
    std::optional<TimePattern> timePattern;
    std::vector<int> timeColumns;
    TimeZoneSetting zone;
    // Relative time: the local time the pattern's counts start from.
    std::optional<TimeStart> timeStart;
    ColumnSlots slots;
    // A line with fewer fields than columns is a mismatch the log names (the plain layout's rule).
    bool shortLineIsMismatch = false;
    // Whitespace-aligned columns (delimiter whitespaceDelimiter): the
    // characters each column stands on. A line whose fields do not line up
    // one to one with them is read by where its fields stand.
    std::vector<ColumnSpan> fixedColumns;
    // The label row's words, one per column, for rows inside the data that
    // name the columns again (see readLabelRow); empty where the file has none.
    std::vector<std::string> labelWords;
    // The delimiter the label row is split at (the data's, or its own), and
    // the row as it stands: a line of the same text repeats it.
    char labelDelimiter = ',';
    std::string labelLine;
    ClockCorrection clock;  // how the file's wall-clock times are read
};

// The record layout of a file layout whose columns go to `slots`.
RecordLayout recordLayoutOf(const FileLayout& layout, ColumnSlots slots, const ClockCorrection& clock);

// Turns the lines of a block of whole lines into records: the timestamp is
// read and placed by its zone, and every other field goes where its column's
// slot says, counted where it went (see Record and RecordBlock). Where the
// timestamp spans neighbouring fields, a line that writes them in one field
// is read too, the fields after it standing that much earlier. A timestamp
// with a zone, or a file's fixed offset, gives the reading's true instant;
// the record's fields are then that instant's local wall clock. Holds no
// state between lines; one parser may serve several threads.
class RecordParser {
public:
    explicit RecordParser(RecordLayout layout);

    void parse(const Line& line, RecordBlock& out) const;
    // Parses every line of a block. A line whose quoted field runs past its
    // end is read together with the lines that close it (one record); one
    // not closed within maxQuotedFieldLines lines or maxQuotedFieldBytes
    // bytes is a record of kind openQuote and the lines after it are read on
    // their own; one still open where the block ends is its last record
    // (RecordBlock::endsInOpenQuote).
    void parseBlock(std::string_view block, RecordBlock& out) const;
    // The delimiter of the file's fields.
    char delimiter() const noexcept { return layout_.delimiter; }
    // Values each data record holds: the columns taken.
    std::size_t width() const noexcept { return layout_.slots.width; }

private:
    // Where a line's fields after its timestamp begin, when the timestamp is read.
    struct TimestampRead {
        std::size_t valuesAt = 0;     // byte of the first field the value walk reads
        std::size_t firstColumn = 0;  // the column of that field
        char delimiter = ',';         // the line's delimiter
        // Columns the timestamp's one field stands for beyond itself (a joined timestamp).
        std::size_t shift = 0;
    };

    std::optional<TimestampRead> readLeadingDate(const Line& line, Record& record, RecordBlock& out) const;
    std::optional<TimestampRead> readColumnTime(std::string_view text, char delimiter, Record& record) const;
    std::optional<std::string_view> placeByColumns(std::string_view text) const;
    void parseQuotedLines(const Line& first, LineCursor& lines, RecordBlock& out) const;
    void noteLabelRow(std::string_view text, Record& record, RecordBlock& out) const;
    bool placeInTime(DateTimeFields fields, const PatternTime* read, Record& record) const;
    void takeFields(std::string_view text, const TimestampRead& at, Record& record, RecordBlock& out) const;

    RecordLayout layout_;
    bool byPosition_ = false;      // lines are read by where their fields stand (fixedColumns)
    std::size_t columnCount_ = 0;  // the columns of a data line
    // A timestamp of neighbouring fields written in one field on some lines
    // ("13.03.2021 04:31:57" where others write "13.03.2021;04:31:57").
    std::optional<TimePattern> joined_;
    std::size_t timePrefix_ = 0;  // fields up to the last of the timestamp's
    // Relative time: the start's instant, and the fraction of its second.
    std::optional<TimeValue> startInstant_;
    double startFraction_ = 0;
};

}  // namespace korvane
