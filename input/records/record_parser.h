#pragma once

#include <string_view>

#include "input/records/record.h"

namespace korvane {

// Turns the lines of a block of whole lines into records. A parser holds no
// state between lines, so one parser may serve several threads.
class RecordParser {
public:
    virtual ~RecordParser() = default;
    virtual void parseBlock(std::string_view block, RecordBlock& out) const = 0;
    // Values each data record holds: the columns taken.
    virtual std::size_t width() const noexcept = 0;
};

}  // namespace korvane
