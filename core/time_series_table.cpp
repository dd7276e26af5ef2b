#include "core/time_series_table.h"

#include <algorithm>

namespace korvane {

TimeSeriesTable::Chunk& TimeSeriesTable::ownChunk(std::size_t chunk)
{
    std::shared_ptr<Chunk>& shared = chunks_[chunk];
    if (shared.use_count() > 1)
        shared = std::make_shared<Chunk>(*shared);
    return *shared;
}

TimeSeriesTable::iterator TimeSeriesTable::begin()
{
    for (std::size_t c = 0; c < chunks_.size(); ++c)
        ownChunk(c);
    return {&chunks_, 0, 0};
}

TimeSeriesTable::Place TimeSeriesTable::placeOf(TimeValue time) const
{
    // The first chunk whose last row is at or after the time holds the place.
    auto chunkIt =
        std::lower_bound(chunks_.begin(), chunks_.end(), time,
                         [](const std::shared_ptr<Chunk>& c, TimeValue t) { return c->rows.back().time < t; });
    if (chunkIt == chunks_.end())
        return {chunks_.size() - 1, chunks_.back()->rows.size()};
    const auto& rows = (*chunkIt)->rows;
    auto pos =
        std::lower_bound(rows.begin(), rows.end(), time, [](const DataRow& r, TimeValue t) { return r.time < t; });
    return {static_cast<std::size_t>(chunkIt - chunks_.begin()), static_cast<std::size_t>(pos - rows.begin())};
}

void TimeSeriesTable::insertRow(DataRow row)
{
    bool created = false;
    DataRow& stored = rowAt(row.time, 0, created);
    if (created)
        stored = std::move(row);
    else
        stored.mergeFrom(row);
}

DataRow& TimeSeriesTable::rowAt(TimeValue time, std::size_t width, bool& created)
{
    created = false;
    if (count_ == 0 || time > lastRow().time) {
        created = true;
        return append(DataRow(time, width));
    }
    // A file read in time order meets the row of its last line or the next one.
    if (hintValid_) {
        Place p = hint_;
        for (int step = 0; step < 2 && p.chunk < chunks_.size(); ++step) {
            const auto& rows = chunks_[p.chunk]->rows;
            if (p.pos >= rows.size()) {
                p = {p.chunk + 1, 0};
                if (p.chunk >= chunks_.size())
                    break;
            }
            const DataRow& candidate = chunks_[p.chunk]->rows[p.pos];
            if (candidate.time == time) {
                hint_ = p;
                return ownChunk(p.chunk).rows[p.pos];
            }
            if (candidate.time > time)
                break;
            ++p.pos;
        }
    }
    Place p = placeOf(time);
    const auto& rows = chunks_[p.chunk]->rows;
    if (p.pos < rows.size() && rows[p.pos].time == time) {
        hint_ = p;
        hintValid_ = true;
        return ownChunk(p.chunk).rows[p.pos];
    }
    created = true;
    return insertAt(p, DataRow(time, width));
}

const DataRow* TimeSeriesTable::find(TimeValue time) const
{
    if (count_ == 0 || time > lastRow().time || time < firstRow().time)
        return nullptr;
    Place p = placeOf(time);
    const auto& rows = chunks_[p.chunk]->rows;
    return p.pos < rows.size() && rows[p.pos].time == time ? &rows[p.pos] : nullptr;
}

DataRow& TimeSeriesTable::append(DataRow&& row)
{
    if (chunks_.empty() || chunks_.back()->rows.size() >= chunkCapacity) {
        chunks_.push_back(std::make_shared<Chunk>());
        chunks_.back()->rows.reserve(chunkCapacity);
        chunkStartsValid_ = false;
    }
    Chunk& last = ownChunk(chunks_.size() - 1);
    last.rows.push_back(std::move(row));
    ++count_;
    if (chunkStartsValid_ && chunkStarts_.size() != chunks_.size())
        chunkStartsValid_ = false;
    hint_ = {chunks_.size() - 1, last.rows.size() - 1};
    hintValid_ = true;
    return last.rows.back();
}

DataRow& TimeSeriesTable::insertAt(Place place, DataRow&& row)
{
    auto& rows = ownChunk(place.chunk).rows;
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(place.pos), std::move(row));
    ++count_;
    chunkStartsValid_ = false;
    hint_ = place;
    hintValid_ = true;
    if (rows.size() > chunkCapacity) {
        // Split a full chunk in halves; the new chunk takes the upper half.
        auto upper = std::make_shared<Chunk>();
        upper->rows.reserve(chunkCapacity);
        const std::size_t half = rows.size() / 2;
        auto middle = rows.begin() + static_cast<std::ptrdiff_t>(half);
        upper->rows.assign(std::make_move_iterator(middle), std::make_move_iterator(rows.end()));
        rows.erase(middle, rows.end());
        chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(place.chunk) + 1, std::move(upper));
        if (place.pos >= half)
            hint_ = {place.chunk + 1, place.pos - half};
    }
    return chunks_[hint_.chunk]->rows[hint_.pos];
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
    hintValid_ = false;
    chunkStartsValid_ = false;
}

std::size_t TimeSeriesTable::chunkIndexOf(std::size_t rowIndex) const
{
    if (!chunkStartsValid_) {
        chunkStarts_.resize(chunks_.size());
        std::size_t start = 0;
        for (std::size_t c = 0; c < chunks_.size(); ++c) {
            chunkStarts_[c] = start;
            start += chunks_[c]->rows.size();
        }
        chunkStartsValid_ = true;
    }
    auto it = std::upper_bound(chunkStarts_.begin(), chunkStarts_.end(), rowIndex);
    return static_cast<std::size_t>(it - chunkStarts_.begin()) - 1;
}

const DataRow& TimeSeriesTable::row(std::size_t i) const
{
    std::size_t c = chunkIndexOf(i);
    return chunks_[c]->rows[i - chunkStarts_[c]];
}

std::size_t TimeSeriesTable::memoryUsage() const
{
    // Heap blocks carry a header and are rounded to 16 bytes (glibc malloc).
    auto block = [](std::size_t bytes) { return bytes == 0 ? 0 : (bytes + 8 + 15) / 16 * 16; };
    std::size_t total = sizeof(*this) + block(chunks_.capacity() * sizeof(std::shared_ptr<Chunk>));
    for (const auto& chunk : chunks_) {
        total += block(sizeof(Chunk) + 16) + block(chunk->rows.capacity() * sizeof(DataRow));
        for (const auto& r : chunk->rows)
            total += block(r.size() * sizeof(double) + (r.size() + 7) / 8);
    }
    total += block(chunkStarts_.capacity() * sizeof(std::size_t));
    return total;
}

}  // namespace korvane
