#pragma once

#include <cstddef>
#include <memory>

#include "core/data_row.h"

namespace korvane {

// A row that holds its own values: built outside the table and handed to
// TimeSeriesTable::insertRow, which copies it in.
class OwnedRow : public DataRow {
public:
    OwnedRow() = default;
    // A row at `time` with `count` absent values (count is capped at maxValues).
    explicit OwnedRow(TimeValue time, std::size_t count = 0);

    OwnedRow(const OwnedRow& other);
    OwnedRow& operator=(const OwnedRow& other);
    // A row moved from is left empty.
    OwnedRow(OwnedRow&& other) noexcept;
    OwnedRow& operator=(OwnedRow&& other) noexcept;
    ~OwnedRow() = default;

    // Sets the number of values to n. A longer row gets absent entries holding
    // fillerValue; a count above maxValues leaves the row unchanged and
    // returns false.
    bool resize(std::size_t n);

private:
    std::unique_ptr<double[]> storage_;
};

}  // namespace korvane
