#pragma once

#include "datetime/clock_correction.h"

#include <string_view>
#include <vector>

#include "input/layout/file_layout.h"
#include "input/records/record.h"
#include "input/records/record_parser.h"
#include "input/source/line_blocks.h"

namespace korvane {

// Turns lines of a file whose layout was detected into records: the line is
// split as the layout says, the timestamp read from its columns with the
// layout's time pattern and placed by its zone, and the value of every
// channel column taken read with the layout's decimal mark. A timestamp with
// a zone, or a file's fixed offset, gives the reading's true instant; the
// record's fields are then that instant's local wall clock. Holds no state
// between lines; one parser may serve several threads.
class DetectedRecordParser : public RecordParser {
public:
    // `slotOfColumn` gives, per column of the layout, the place among the
    // columns taken, or -1 when the column is read past. Every field of a
    // data line is counted where it went (see Record), a number read past
    // with its column in the block's passedInField.
    // `clock` says how the file's times are read.
    DetectedRecordParser(FileLayout layout, std::vector<int> slotOfColumn, std::size_t width,
                         ClockCorrection clock = {});

    void parse(const Line& line, RecordBlock& out) const;
    void parseBlock(std::string_view block, RecordBlock& out) const override;
    std::size_t width() const noexcept override { return width_; }

private:
    // The slot of a column of the timestamp.
    static constexpr int timeSlot = -2;

    void passFieldsBeyond(std::string_view text, std::size_t columns, Record& record, RecordBlock& out) const;

    FileLayout layout_;
    std::vector<int> slotOfColumn_;
    std::size_t width_;
    ClockCorrection clock_;
};

}  // namespace korvane
