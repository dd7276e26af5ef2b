#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_row.h"

namespace korvane {

// The one in-memory table of aligned data: column labels, the output
// template, and rows in strictly increasing time.
//
// Rows are kept in chunks of a few hundred, so an insertion into the middle
// of millions of rows shifts one chunk, not the table.
class TimeSeriesTable {
    struct Chunk {
        std::vector<DataRow> rows;
    };

    template <typename Row, typename Chunks>
    class Iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = DataRow;
        using difference_type = std::ptrdiff_t;
        using pointer = Row*;
        using reference = Row&;

        Iterator() = default;
        Iterator(Chunks* chunks, std::size_t chunk, std::size_t pos) : chunks_(chunks), chunk_(chunk), pos_(pos) {}
        reference operator*() const { return (*chunks_)[chunk_].rows[pos_]; }
        pointer operator->() const { return &**this; }
        Iterator& operator++()
        {
            if (++pos_ == (*chunks_)[chunk_].rows.size()) {
                ++chunk_;
                pos_ = 0;
            }
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator old = *this;
            ++*this;
            return old;
        }
        Iterator& operator--()
        {
            if (pos_ == 0) {
                --chunk_;
                pos_ = (*chunks_)[chunk_].rows.size();
            }
            --pos_;
            return *this;
        }
        Iterator operator--(int)
        {
            Iterator old = *this;
            --*this;
            return old;
        }
        bool operator==(const Iterator& other) const { return chunk_ == other.chunk_ && pos_ == other.pos_; }

    private:
        Chunks* chunks_ = nullptr;
        std::size_t chunk_ = 0;
        std::size_t pos_ = 0;
    };

public:
    using iterator = Iterator<DataRow, std::vector<Chunk>>;
    using const_iterator = Iterator<const DataRow, const std::vector<Chunk>>;

    // Column labels (8-bit, compared byte for byte) and the output template
    // (empty: every column is written).
    std::vector<std::string> labels;
    std::vector<std::string> outputLabels;

    // Stores the row at its place in time, or merges it into the row of equal
    // time: present values of the new row replace the old ones.
    void insertRow(DataRow row);

    // Index of the first label equal to `label`, or -1 (never for an empty string).
    int findLabel(std::string_view label) const;

    void clearRows();
    void clearLabels() { labels.clear(); }

    std::size_t rowCount() const noexcept { return count_; }
    std::size_t labelCount() const noexcept { return labels.size(); }
    bool empty() const noexcept { return count_ == 0; }

    // Row i in time order, i below rowCount(). Sequential work should iterate.
    const DataRow& row(std::size_t i) const;
    DataRow& row(std::size_t i);
    const DataRow& firstRow() const { return chunks_.front().rows.front(); }
    const DataRow& lastRow() const { return chunks_.back().rows.back(); }

    iterator begin() { return {&chunks_, 0, 0}; }
    iterator end() { return {&chunks_, chunks_.size(), 0}; }
    const_iterator begin() const { return {&chunks_, 0, 0}; }
    const_iterator end() const { return {&chunks_, chunks_.size(), 0}; }

    // Bytes held by the rows and their bookkeeping (labels not counted).
    std::size_t memoryUsage() const;

private:
    static constexpr std::size_t chunkCapacity = 256;

    void append(DataRow&& row);
    void insertInChunk(std::size_t chunk, std::size_t pos, DataRow&& row);
    std::size_t chunkIndexOf(std::size_t rowIndex) const;

    std::vector<Chunk> chunks_;
    std::size_t count_ = 0;
    // First row index of each chunk, rebuilt on demand for row(i).
    mutable std::vector<std::size_t> chunkStarts_;
    mutable bool chunkStartsValid_ = false;
};

}  // namespace korvane
