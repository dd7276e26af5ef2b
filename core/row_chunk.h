#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "core/data_row.h"

namespace korvane {

// Up to `capacity` rows of the table in time order, with the values of all
// of them in one block of equal slots. A row is placed by moving its small
// handle; its values stay in their slot. A row that needs more values than
// a slot holds widens every slot of the chunk, which happens once per new
// column width, not once per row.
class RowChunk {
public:
    static constexpr std::size_t capacity = 256;

    RowChunk() = default;
    // An empty chunk with room for `slots` rows of `width` values.
    RowChunk(std::size_t width, std::size_t slots);
    RowChunk(const RowChunk& other);
    RowChunk& operator=(const RowChunk&) = delete;
    RowChunk(RowChunk&&) noexcept = default;
    RowChunk& operator=(RowChunk&&) noexcept = default;
    ~RowChunk() = default;

    std::size_t size() const noexcept { return rows_.size(); }
    bool empty() const noexcept { return rows_.empty(); }
    bool full() const noexcept { return rows_.size() >= capacity; }

    DataRow& operator[](std::size_t i) noexcept { return rows_[i]; }
    const DataRow& operator[](std::size_t i) const noexcept { return rows_[i]; }
    std::span<DataRow> rows() noexcept { return rows_; }
    std::span<const DataRow> rows() const noexcept { return rows_; }
    // Values each slot holds.
    std::size_t slotWidth() const noexcept { return width_; }

    // Places a new row at `time` with `width` absent values before position
    // `pos`; the chunk must not be full.
    DataRow& insert(std::size_t pos, TimeValue time, std::size_t width);
    // Places a copy of `row` (its time, tag, values and flags) after the last
    // row; the chunk must have a free slot at least as wide as the row.
    void appendCopy(const DataRow& row);
    // Makes row `pos` at least `width` values wide; the new values are absent.
    void widen(std::size_t pos, std::size_t width);
    // Moves the upper half of the rows into a new chunk, which it returns.
    // Each half keeps room for half as many rows again, not for a whole
    // chunk: a half that the inserts pass by is not left half empty, and one
    // they fill grows as any chunk does.
    RowChunk splitUpperHalf();

    // Bytes held by the rows and their values.
    std::size_t memoryUsage() const noexcept;

private:
    // The memory a chunk of `slots` slots of `width` values takes: the block,
    // and room for as many handles where the chunk's handles lack it.
    struct Layout {
        std::unique_ptr<double[]> block;
        std::vector<DataRow> handles;
        std::size_t width = 0;
        std::size_t slotCount = 0;
    };
    Layout newLayout(std::size_t width, std::size_t slots) const;
    // Moves every row into the layout's block, packed in row order.
    void moveInto(Layout layout) noexcept;
    // Both: when the memory cannot be had, the chunk is left as it was.
    void relayout(std::size_t width, std::size_t slots);
    double* slot(std::size_t i) const noexcept { return block_.get() + i * DataRow::slotDoubles(width_); }

    std::vector<DataRow> rows_;
    std::size_t width_ = 0;  // values per slot
    std::size_t slots_ = 0;  // slots in block_; rows_ use the first rows_.size()
    std::unique_ptr<double[]> block_;
};

}  // namespace korvane
