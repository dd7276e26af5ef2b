#pragma once

#include "datetime/clock_correction.h"

#include <string_view>
#include <vector>

#include "core/date_format.h"
#include "input/records/record.h"
#include "input/records/record_parser.h"
#include "input/source/line_blocks.h"

namespace korvane {

// How the lines of a plain file are read: a timestamp in one of the date
// formats at the front, then one value field per label, split at the
// file's delimiter.
struct PlainRecordLayout {
    DateFormat format = defaultDateFormat;
    char delimiter = ',';
    // Per value field after the timestamp: the place among the columns taken
    // (0, 1, ...), or -1 when the field is read past.
    std::vector<int> slotOfField;
    std::size_t width = 0;  // columns taken
    std::size_t timeFields = 0;  // fields of the timestamp, before the value fields
    ClockCorrection clock;  // how the file's wall-clock times are read
};

// Turns lines of a plain file into records. Holds no state between lines;
// one parser may serve several threads.
class PlainRecordParser : public RecordParser {
public:
    explicit PlainRecordParser(PlainRecordLayout layout) : layout_(std::move(layout)) {}

    // Appends the record of `line` (and its values) to `out`.
    void parse(const Line& line, RecordBlock& out) const;
    // Appends the records of every line of a block of whole lines.
    void parseBlock(std::string_view block, RecordBlock& out) const override;
    std::size_t width() const noexcept override { return layout_.width; }

    const PlainRecordLayout& layout() const noexcept { return layout_; }

private:
    void readValues(std::string_view line, std::size_t at, char delimiter, Record& record, double* values,
                    RecordBlock& out) const;

    PlainRecordLayout layout_;
};

}  // namespace korvane
