#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/log_line.h"
#include "input/layout/file_layout.h"
#include "input/layout/layout_sample.h"

namespace korvane {

// The data lines of a sample: the head's lines from the data on and the
// tail's lines, each only where the timestamp reads.
struct DataLines {
    const FieldTable* head = nullptr;
    const FieldTable* tail = nullptr;
    std::size_t dataLine = 0;
    const std::vector<std::optional<std::int64_t>>* headTimes = nullptr;
    const std::vector<std::optional<std::int64_t>>* tailTimes = nullptr;
    const std::vector<int>* timeColumns = nullptr;

    // Calls `visit(fields)` for each data line.
    template <typename Visit>
    void forEach(Visit&& visit) const
    {
        for (std::size_t i = dataLine; i < head->lineCount(); ++i)
            if ((*headTimes)[i])
                visit(head->fields(i));
        for (std::size_t i = 0; i < tail->lineCount(); ++i)
            if ((*tailTimes)[i])
                visit(tail->fields(i));
    }
    bool isTimeColumn(std::size_t column) const;
};

// Whether every data line ends with an empty field after a delimiter.
bool endsWithDelimiter(const DataLines& data, char delimiter);

struct ColumnFinding {
    ColumnRole role = ColumnRole::channel;
    std::string cellUnit;     // the unit written after the numbers in the cells ("13.1 °C")
    std::size_t numbers = 0;  // cells that hold a number
    bool hexCodes = false;    // a column of codes in hexadecimal digits (role text)
};

// Decides what each of `count` columns holds, its numbers read with
// `decimalMark` and `group`: the timestamp's columns are time; a column
// whose values are mostly numbers is a channel, or an index (role counter)
// when it is named like one (RECORD, #, No.) or measured in RN, or stands
// before the timestamp, and its whole numbers step by exactly one from line
// to line (a few restarts aside). Values that would read as numbers with
// other marks ("1,5" among decimal points) count as numbers here: they
// stand for readings. A column mostly of text (words, ids, coordinates such
// as 52.5004 N) is text, and so is a column of codes of hexadecimal digits
// of one width (0100, 0A3C): its numbers are no decimal readings. A column
// with no values is a channel when it has a label that names no date or
// time, else ignored.
std::vector<ColumnFinding> findColumnRoles(const DataLines& data, std::size_t count, char decimalMark, DigitGroup group,
                                           const std::vector<std::string>& labels,
                                           const std::vector<std::string>& units);

}  // namespace korvane
