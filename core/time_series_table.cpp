#include "core/time_series_table.h"

#include <algorithm>

namespace korvane {

void TimeSeriesTable::insertRow(DataRow row)
{
    if (count_ == 0 || row.time > lastRow().time) {
        append(std::move(row));
        return;
    }
    if (row.time == lastRow().time) {
        chunks_.back().rows.back().mergeFrom(row);
        return;
    }
    // The first chunk whose last row is at or after the new time holds the place.
    auto chunkIt = std::lower_bound(chunks_.begin(), chunks_.end(), row.time,
                                    [](const Chunk& c, TimeValue t) { return c.rows.back().time < t; });
    auto& rows = chunkIt->rows;
    auto pos =
        std::lower_bound(rows.begin(), rows.end(), row.time, [](const DataRow& r, TimeValue t) { return r.time < t; });
    if (pos->time == row.time) {
        pos->mergeFrom(row);
        return;
    }
    insertInChunk(static_cast<std::size_t>(chunkIt - chunks_.begin()), static_cast<std::size_t>(pos - rows.begin()),
                  std::move(row));
}

void TimeSeriesTable::append(DataRow&& row)
{
    if (chunks_.empty() || chunks_.back().rows.size() >= chunkCapacity) {
        chunks_.emplace_back();
        chunks_.back().rows.reserve(chunkCapacity);
        chunkStartsValid_ = false;
    }
    chunks_.back().rows.push_back(std::move(row));
    ++count_;
}

void TimeSeriesTable::insertInChunk(std::size_t chunk, std::size_t pos, DataRow&& row)
{
    auto& rows = chunks_[chunk].rows;
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(pos), std::move(row));
    ++count_;
    chunkStartsValid_ = false;
    if (rows.size() <= chunkCapacity)
        return;
    // Split a full chunk in halves; the new chunk takes the upper half.
    Chunk upper;
    upper.rows.reserve(chunkCapacity);
    auto middle = rows.begin() + static_cast<std::ptrdiff_t>(rows.size() / 2);
    upper.rows.assign(std::make_move_iterator(middle), std::make_move_iterator(rows.end()));
    rows.erase(middle, rows.end());
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk) + 1, std::move(upper));
}

int TimeSeriesTable::findLabel(std::string_view label) const
{
    if (label.empty())
        return -1;
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (labels[i] == label)
            return static_cast<int>(i);
    return -1;
}

void TimeSeriesTable::clearRows()
{
    chunks_.clear();
    chunks_.shrink_to_fit();
    count_ = 0;
    chunkStartsValid_ = false;
}

std::size_t TimeSeriesTable::chunkIndexOf(std::size_t rowIndex) const
{
    if (!chunkStartsValid_) {
        chunkStarts_.resize(chunks_.size());
        std::size_t start = 0;
        for (std::size_t c = 0; c < chunks_.size(); ++c) {
            chunkStarts_[c] = start;
            start += chunks_[c].rows.size();
        }
        chunkStartsValid_ = true;
    }
    auto it = std::upper_bound(chunkStarts_.begin(), chunkStarts_.end(), rowIndex);
    return static_cast<std::size_t>(it - chunkStarts_.begin()) - 1;
}

const DataRow& TimeSeriesTable::row(std::size_t i) const
{
    std::size_t c = chunkIndexOf(i);
    return chunks_[c].rows[i - chunkStarts_[c]];
}

DataRow& TimeSeriesTable::row(std::size_t i)
{
    std::size_t c = chunkIndexOf(i);
    return chunks_[c].rows[i - chunkStarts_[c]];
}

std::size_t TimeSeriesTable::memoryUsage() const
{
    // Heap blocks carry a header and are rounded to 16 bytes (glibc malloc).
    auto block = [](std::size_t bytes) { return bytes == 0 ? 0 : (bytes + 8 + 15) / 16 * 16; };
    std::size_t total = sizeof(*this) + block(chunks_.capacity() * sizeof(Chunk));
    for (const auto& chunk : chunks_) {
        total += block(chunk.rows.capacity() * sizeof(DataRow));
        for (const auto& r : chunk.rows)
            total += block(r.size() * sizeof(double) + (r.size() + 7) / 8);
    }
    total += block(chunkStarts_.capacity() * sizeof(std::size_t));
    return total;
}

}  // namespace korvane
