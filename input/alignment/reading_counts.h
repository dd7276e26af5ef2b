#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace korvane {

// How many readings of one file each (row, column taken) cell holds, for
// the rows the file touched, numbered from 1 in the order first touched.
// Counts are small (a minute holds a few readings), so each takes one byte;
// the rare count past 255 is kept aside. Pages of a fixed number of rows are
// never moved, so the store grows without copying.
class ReadingCounts {
public:
    explicit ReadingCounts(std::size_t columns) : columns_(columns) {}

    // Numbers a new row; returns its number (1, 2, ...).
    std::uint32_t addRow()
    {
        if (rows_ == pages_.size() * rowsPerPage)
            pages_.push_back(std::make_unique<std::uint8_t[]>(rowsPerPage * columns_));
        return static_cast<std::uint32_t>(++rows_);
    }
    // Room for `more` rows beyond those numbered, so that numbering them
    // takes no memory.
    void reserveRows(std::size_t more)
    {
        const std::size_t pages = (rows_ + more + rowsPerPage - 1) / rowsPerPage;
        if (pages <= pages_.size())
            return;
        pages_.reserve(pages);
        while (pages_.size() < pages)
            pages_.push_back(std::make_unique<std::uint8_t[]>(rowsPerPage * columns_));
    }

    // Counts one more reading in the cell; returns the count before it.
    std::uint32_t add(std::uint32_t row, std::size_t column) { return add(cells(row), row, column); }
    // The same, with the row's cells found once for all its columns.
    std::uint8_t* cells(std::uint32_t row)
    {
        const std::size_t index = row - 1;
        return pages_[index / rowsPerPage].get() + (index % rowsPerPage) * columns_;
    }
    std::uint32_t add(std::uint8_t* rowCells, std::uint32_t row, std::size_t column)
    {
        std::uint8_t& small = rowCells[column];
        if (small < 255)
            return small++;
        return 255 + large_[key(row, column)]++;
    }

    std::uint32_t count(std::uint32_t row, std::size_t column) const
    {
        const std::uint8_t small = const_cast<ReadingCounts*>(this)->cell(row, column);
        if (small < 255)
            return small;
        auto it = large_.find(key(row, column));
        return 255 + (it == large_.end() ? 0 : it->second);
    }

    std::size_t rows() const noexcept { return rows_; }

private:
    static constexpr std::size_t rowsPerPage = 4096;

    std::uint8_t& cell(std::uint32_t row, std::size_t column) { return cells(row)[column]; }
    std::uint64_t key(std::uint32_t row, std::size_t column) const
    {
        return static_cast<std::uint64_t>(row) * columns_ + column;
    }

    std::size_t columns_;
    std::size_t rows_ = 0;
    std::vector<std::unique_ptr<std::uint8_t[]>> pages_;
    std::unordered_map<std::uint64_t, std::uint32_t> large_;
};

}  // namespace korvane
