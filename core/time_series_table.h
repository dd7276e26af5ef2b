#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data_row.h"
#include "core/row_chunk.h"

namespace korvane {

// The one in-memory table of aligned data: column labels (with their units
// where a file gave them), the output template, and rows in strictly
// increasing time.
//
// Rows are kept in chunks of a few hundred (RowChunk), so an insertion into
// the middle of millions of rows shifts one chunk, not the table. Chunks are shared
// between copies of a table and copied only when one of them changes a chunk
// (copy on write): a copy is a cheap, consistent picture of the table that a
// window can show while the table itself is being filled on another thread.
// A copy must be taken, and dropped, while no other thread changes the table.
class TimeSeriesTable {
    using ChunkList = std::vector<std::shared_ptr<RowChunk>>;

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
        reference operator*() const { return (*(*chunks_)[chunk_])[pos_]; }
        pointer operator->() const { return &**this; }
        Iterator& operator++()
        {
            if (++pos_ == (*chunks_)[chunk_]->size()) {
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
                pos_ = (*chunks_)[chunk_]->size();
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
    using iterator = Iterator<DataRow, ChunkList>;
    using const_iterator = Iterator<const DataRow, const ChunkList>;

    // Column labels (8-bit, compared byte for byte), the unit of each column
    // where known (may be shorter than labels), what a file's header says of
    // each column besides (a device or group, a type; may be shorter), and
    // the output template (empty: every column is written).
    std::vector<std::string> labels;
    std::vector<std::string> units;
    std::vector<std::string> abouts;
    std::vector<std::string> outputLabels;

    // Copies the row in at its place in time, or merges it into the row of
    // equal time: present values of the new row replace the old ones.
    void insertRow(const DataRow& row);

    // The row at `time`, at least `width` values wide: made with `width`
    // absent values when the table has none yet (`created` then tells so),
    // widened with absent values when it is narrower. The reference holds
    // until the next change of the table. Lookups near the last one (the same
    // row, the next ones, the end) take no search.
    DataRow& rowAt(TimeValue time, std::size_t width, bool& created);

    // Calls `visit(row, i)` for each of `times` (increasing, repeats
    // allowed) in order, with the row at times[i]: made with `width` absent
    // values where the table has none, widened to `width` where it is
    // narrower. The rows a chunk lacks are merged in with one copy of it, so
    // readings that interleave with the rows of earlier files cost a copy of
    // the rows they pass, not a shift of the chunk for every row they add.
    // `visit` may change the row it is given and nothing else of the table.
    template <typename Visit>
    void visitRowsAt(std::span<const TimeValue> times, std::size_t width, Visit visit);

    // The row at `time`, or null.
    const DataRow* find(TimeValue time) const;

    // Index of the first label equal to `label`, or -1 (never for an empty string).
    int findLabel(std::string_view label) const;
    // What a file's header said of column i, empty when nothing.
    std::string_view aboutOf(std::size_t column) const
    {
        return column < abouts.size() ? std::string_view(abouts[column]) : std::string_view();
    }

    void clearRows();
    void clearLabels()
    {
        labels.clear();
        units.clear();
        abouts.clear();
    }

    std::size_t rowCount() const noexcept { return count_; }
    std::size_t labelCount() const noexcept { return labels.size(); }
    bool empty() const noexcept { return count_ == 0; }

    // Row i in time order, i below rowCount(). Sequential work should iterate.
    const DataRow& row(std::size_t i) const;
    const DataRow& firstRow() const { return (*chunks_.front())[0]; }
    const DataRow& lastRow() const { return chunks_.back()->rows().back(); }

    // Calls `change` for every row that `select` picks. Only the chunks that
    // hold such rows are made this table's own, so a copy keeps sharing the
    // rest.
    template <typename Select, typename Change>
    void changeRows(Select select, Change change)
    {
        for (std::size_t c = 0; c < chunks_.size(); ++c) {
            const auto rows = std::as_const(*chunks_[c]).rows();
            if (std::none_of(rows.begin(), rows.end(), select))
                continue;
            for (DataRow& row : ownChunk(c).rows())
                if (select(std::as_const(row)))
                    change(row);
        }
    }

    // Changing iteration first makes every chunk this table's own.
    iterator begin();
    iterator end() { return {&chunks_, chunks_.size(), 0}; }
    const_iterator begin() const { return {&chunks_, 0, 0}; }
    const_iterator end() const { return {&chunks_, chunks_.size(), 0}; }

    // Bytes held by the rows and their bookkeeping (labels not counted).
    std::size_t memoryUsage() const;

private:
    // Where a row stands: chunk and position in it.
    struct Place {
        std::size_t chunk = 0;
        std::size_t pos = 0;
    };

    RowChunk& ownChunk(std::size_t chunk);
    DataRow& append(TimeValue time, std::size_t width);
    DataRow& insertAt(Place place, TimeValue time, std::size_t width);
    // The row at `place`, widened to `width`, as the last row met.
    DataRow& found(Place place, std::size_t width);
    // The first row at or after `time` (rows.size() of the last chunk past the end).
    Place placeOf(TimeValue time) const;
    // The first chunk, from chunk `from` on, whose last row is at or after `time`.
    std::size_t chunkOf(TimeValue time, std::size_t from = 0) const;

    // How many of `times` (increasing, none past the chunk's last row) the chunk has no row at.
    static std::size_t rowsMissing(const RowChunk& chunk, std::span<const TimeValue> times);
    // New chunks for `rows` rows in order: as few as hold them, each sized to
    // its share, the rows spread evenly.
    // The chunks are made at once, so that filling them takes no memory.
    class ChunkFiller {
    public:
        ChunkFiller(std::size_t rows, std::size_t slotWidth);
        std::size_t pieces() const noexcept { return chunks_.size(); }
        // The chunk the next row goes to.
        RowChunk& next() noexcept;
        ChunkList take() noexcept { return std::move(chunks_); }

    private:
        // Rows the p-th chunk takes.
        std::size_t share(std::size_t p) const noexcept { return total_ * (p + 1) / pieces_ - total_ * p / pieces_; }

        std::size_t total_;
        std::size_t pieces_;
        std::size_t filling_ = 0;  // chunks begun
        std::size_t room_ = 0;     // rows the last chunk begun still takes
        RowChunk* last_ = nullptr;
        ChunkList chunks_;
    };
    // Room for `more` chunks beyond those the table has, so that adding them
    // cannot fail.
    void reserveChunks(std::size_t more);
    // Puts each list of chunks in the place of the chunk it is paired with
    // (in increasing order of chunk); the room for the chunks they add must
    // be reserved.
    void splice(std::vector<std::pair<std::size_t, ChunkList>>& replaced) noexcept;
    std::size_t chunkIndexOf(std::size_t rowIndex) const;

    ChunkList chunks_;
    std::size_t count_ = 0;
    Place hint_;  // the row rowAt returned last; valid while hintValid_
    bool hintValid_ = false;
    // First row index of each chunk, rebuilt on demand for row(i).
    mutable std::vector<std::size_t> chunkStarts_;
    mutable bool chunkStartsValid_ = false;
};

template <typename Visit>
void TimeSeriesTable::visitRowsAt(std::span<const TimeValue> times, std::size_t width, Visit visit)
{
    // Each chunk that gains rows, and the chunks that take its place; they
    // are put in place at the end, so that the chunks move once. When memory
    // runs out, the table keeps every row and every visit made (a visit that
    // throws loses the visits to the copy of its chunk).
    std::vector<std::pair<std::size_t, ChunkList>> replaced;
    std::size_t added = 0;  // chunks the replacements add
    std::size_t i = 0;
    try {
        const TimeValue last = count_ > 0 ? lastRow().time : TimeValue();
        std::size_t from = 0;
        while (i < times.size() && count_ > 0 && times[i] <= last) {
            const std::size_t chunk = chunkOf(times[i], from);
            from = chunk + 1;
            const auto rows = std::as_const(*chunks_[chunk]).rows();
            std::size_t end = i;
            while (end < times.size() && times[end] <= rows.back().time)
                ++end;
            const std::size_t missing = rowsMissing(*chunks_[chunk], times.subspan(i, end - i));
            std::size_t r = 0;
            if (missing == 0) {
                RowChunk& own = ownChunk(chunk);
                for (; i < end; ++i) {
                    while (own[r].time < times[i])
                        ++r;
                    own.widen(r, width);
                    visit(own[r], i);
                }
                continue;
            }
            // The chunk's rows and the missing ones, in order, into new chunks.
            const std::size_t slotWidth = std::max(std::min(width, DataRow::maxValues), chunks_[chunk]->slotWidth());
            ChunkFiller filler(rows.size() + missing, slotWidth);
            // Every bit of memory the new chunks take in the table is taken
            // before the first visit: nothing is visited that could be lost.
            reserveChunks(added + filler.pieces() - 1);
            if (replaced.size() == replaced.capacity())
                replaced.reserve(2 * replaced.size() + 4);
            DataRow* current = nullptr;
            for (; i < end; ++i) {
                if (current == nullptr || current->time != times[i]) {
                    while (rows[r].time < times[i])
                        filler.next().appendCopy(rows[r++]);
                    RowChunk& to = filler.next();
                    if (rows[r].time == times[i]) {
                        to.appendCopy(rows[r++]);
                        to.widen(to.size() - 1, width);
                    } else {
                        to.insert(to.size(), times[i], width);
                    }
                    current = &to[to.size() - 1];
                }
                visit(*current, i);
            }
            while (r < rows.size())
                filler.next().appendCopy(rows[r++]);
            added += filler.pieces() - 1;
            replaced.emplace_back(chunk, filler.take());
            count_ += missing;
            // The old chunk goes now, not after the loop, so that the next
            // chunk's copy reuses its memory while this core has it in cache.
            chunks_[chunk].reset();
        }
    } catch (...) {
        splice(replaced);
        hintValid_ = false;
        throw;
    }
    splice(replaced);
    hintValid_ = false;
    for (; i < times.size(); ++i) {
        if (i > 0 && times[i] == times[i - 1])
            visit(ownChunk(chunks_.size() - 1).rows().back(), i);
        else
            visit(append(times[i], width), i);
    }
}

}  // namespace korvane
