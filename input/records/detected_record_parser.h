#pragma once

#include "datetime/clock_correction.h"

#include <optional>
#include <span>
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
// channel column taken read with the layout's decimal mark. Where the
// timestamp spans neighbouring fields, a line that writes them in one field
// is read too. A timestamp with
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
    void takeShiftedFields(std::span<const std::string_view> fields, std::size_t count, std::size_t shift,
                           Record& record, double* values, RecordBlock& out) const;

    FileLayout layout_;
    // A timestamp of neighbouring fields written in one field on some lines
    // ("13.03.2021 04:31:57" where others write "13.03.2021;04:31:57"): the
    // fields after it stand one place (or more) earlier on those lines.
    std::optional<TimePattern> joined_;
    std::vector<int> slotOfColumn_;
    std::size_t width_;
    ClockCorrection clock_;
};

}  // namespace korvane
