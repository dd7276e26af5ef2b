#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/log_line.h"
#include "input/read_report.h"

namespace korvane {

// What becomes of one field of a file's data lines.
enum class FieldFate : std::uint8_t {
    taken,           // a channel the table takes
    time,            // a part of the timestamp
    index,           // a record number: numbers there are not readings
    text,            // a column of text among the readings
    notInTable,      // a channel whose label the table has no column for
    unlabelled,      // a field without a label of its own
    timeLabel,       // a value field under a date or time name
    otherTimestamp,  // a field of another timestamp of the line, or timed by one
};

struct FieldRole {
    FieldFate fate = FieldFate::taken;
    std::string label;
};

// Moves the numbers read past in index fields from passedColumns to
// passedIndex, once the read is done.
void settleIndexNumbers(ReadReport& report, std::span<const FieldRole> fields);

// The log lines that account for the numbers a read passed over in its data
// lines: a note per index column, a warning for every other column (and for
// fields beyond the columns) that held numbers, naming the columns or lines
// and how many. Fields are numbered from 1 in the log.
std::vector<LogLine> passedNumberLines(const ReadReport& report, std::span<const FieldRole> fields);

// The columns that held text where readings stand, named as the log names
// columns ("column 3 \"Net Flow\", column 5"); the first few, and how many more.
std::string textColumnNames(const ReadReport& report, std::span<const FieldRole> fields);

// The ledger as lines of text: the lines by role and the fields of the data
// lines by where they went.
std::vector<std::string> ledgerLines(const ReadReport& report);

}  // namespace korvane
