#include "core/time_series_table.h"

#include <algorithm>

namespace korvane {

// A chunk that another table also holds is copied, and the copy takes its slot here. Positions
// stay the same, but references taken earlier still point into the old chunk, so take them after
// this call.
RowChunk& TimeSeriesTable::ownChunk(std::size_t chunk)
{
    std::shared_ptr<RowChunk>& shared = chunks_[chunk];
    if (shared.use_count() > 1)
        shared = std::make_shared<RowChunk>(*shared);
    return *shared;
}

// The iterator hands out plain DataRow references and cannot copy a chunk later, so ownership is
// settled up front. Reading through a const table avoids these copies.
TimeSeriesTable::iterator TimeSeriesTable::begin()
{
    for (std::size_t c = 0; c < chunks_.size(); ++c)
        ownChunk(c);
    return {&chunks_, 0, 0};
}

// Searches by the last time of each chunk, which works because no chunk is empty. Chunks before
// `from` are not touched: visitRowsAt has reset some of them to null by then.
std::size_t TimeSeriesTable::chunkOf(TimeValue time, std::size_t from) const
{
    auto chunkIt =
        std::lower_bound(chunks_.begin() + static_cast<std::ptrdiff_t>(from), chunks_.end(), time,
                         [](const std::shared_ptr<RowChunk>& c, TimeValue t) { return c->rows().back().time < t; });
    return static_cast<std::size_t>(chunkIt - chunks_.begin());
}

// Needs at least one chunk, or size() - 1 would wrap around; rowAt and find check count_ first.
TimeSeriesTable::Place TimeSeriesTable::placeOf(TimeValue time) const
{
    // The first chunk whose last row is at or after the time holds the place.
    const std::size_t chunk = chunkOf(time);
    if (chunk == chunks_.size())
        return {chunks_.size() - 1, chunks_.back()->size()};
    const auto rows = std::as_const(*chunks_[chunk]).rows();
    auto pos =
        std::lower_bound(rows.begin(), rows.end(), time, [](const DataRow& r, TimeValue t) { return r.time < t; });
    return {chunk, static_cast<std::size_t>(pos - rows.begin())};
}

// Walks both sorted sequences once, counting a repeated time once. Rows at 10, 20, 30 and times
// 10, 15, 15, 30 give 1.
std::size_t TimeSeriesTable::rowsMissing(const RowChunk& chunk, std::span<const TimeValue> times)
{
    const auto rows = chunk.rows();
    std::size_t missing = 0;
    std::size_t r = 0;
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (i > 0 && times[i] == times[i - 1])
            continue;
        // Needs no bound on r, because no time lies past the chunk's last row.
        while (rows[r].time < times[i])
            ++r;
        missing += rows[r].time != times[i];
    }
    return missing;
}

TimeSeriesTable::ChunkFiller::ChunkFiller(std::size_t rows, std::size_t slotWidth)
    : total_(rows), pieces_((rows + RowChunk::capacity - 1) / RowChunk::capacity)
{
    chunks_.reserve(pieces_);
    for (std::size_t p = 0; p < pieces_; ++p)
        chunks_.push_back(std::make_shared<RowChunk>(slotWidth, share(p)));
}

RowChunk& TimeSeriesTable::ChunkFiller::next() noexcept
{
    if (room_ == 0) {
        room_ = share(filling_);
        last_ = chunks_[filling_++].get();
    }
    --room_;
    return *last_;
}

void TimeSeriesTable::reserveChunks(std::size_t more)
{
    if (chunks_.capacity() - chunks_.size() < more)
        chunks_.reserve(std::max(chunks_.size() + more, 2 * chunks_.capacity()));
}

void TimeSeriesTable::splice(std::vector<std::pair<std::size_t, ChunkList>>& replaced) noexcept
{
    if (replaced.empty())
        return;
    // From the back, so that every chunk moves once.
    std::size_t extra = 0;
    for (const auto& [chunk, pieces] : replaced)
        extra += pieces.size() - 1;
    std::size_t next = chunks_.size();
    std::size_t to = next + extra;
    chunks_.resize(to);
    for (auto it = replaced.rbegin(); it != replaced.rend(); ++it) {
        auto& [chunk, pieces] = *it;
        while (next > chunk + 1)
            chunks_[--to] = std::move(chunks_[--next]);
        for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece)
            chunks_[--to] = std::move(*piece);
        --next;  // the chunk the pieces replace
    }
    chunkStartsValid_ = false;
}

// A merge leaves the old tag, and the old values where the new row has none. A newly made row also
// takes over the values of absent columns, through setValue.
void TimeSeriesTable::insertRow(const DataRow& row)
{
    bool created = false;
    DataRow& stored = rowAt(row.time, row.size(), created);
    if (created)
        stored.tag = row.tag;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (row.present(i))
            stored.set(i, row.value(i));
        else if (created)
            stored.setValue(i, row.value(i));
    }
}

DataRow& TimeSeriesTable::rowAt(TimeValue time, std::size_t width, bool& created)
{
    created = false;
    if (count_ == 0 || time > lastRow().time) {
        created = true;
        return append(time, width);
    }
    // A file read in time order meets the row of its last line or one of the
    // next ones; a second file interleaving with the first meets the place
    // right after the row of its last line.
    if (hintValid_) {
        // Tries the hinted row and up to three after it. An earlier time, or one further ahead,
        // falls through to the binary search.
        Place p = hint_;
        if ((*chunks_[p.chunk])[p.pos].time < time) {
            for (int step = 0; step < 3; ++step) {
                if (++p.pos == chunks_[p.chunk]->size()) {
                    if (p.chunk + 1 == chunks_.size())
                        break;  // past the last row: handled by the append above
                    p = {p.chunk + 1, 0};
                }
                const TimeValue at = (*chunks_[p.chunk])[p.pos].time;
                if (at == time)
                    return found(p, width);
                // The row before this one is earlier than `time`, so this is the insertion place:
                // with rows 10 and 20, time 15 goes in at 20's position.
                if (at > time) {
                    created = true;
                    return insertAt(p, time, width);
                }
            }
        } else if ((*chunks_[p.chunk])[p.pos].time == time) {
            return found(p, width);
        }
    }
    Place p = placeOf(time);
    if (p.pos < chunks_[p.chunk]->size() && (*chunks_[p.chunk])[p.pos].time == time)
        return found(p, width);
    created = true;
    return insertAt(p, time, width);
}

// Takes ownership even when no widening is needed, because the caller may write through the
// returned reference.
DataRow& TimeSeriesTable::found(Place place, std::size_t width)
{
    hint_ = place;
    hintValid_ = true;
    RowChunk& chunk = ownChunk(place.chunk);
    chunk.widen(place.pos, width);
    return chunk[place.pos];
}

// Leaves the hint alone and copies no chunk, so the pointer may lead into a chunk shared with
// other tables.
const DataRow* TimeSeriesTable::find(TimeValue time) const
{
    if (count_ == 0 || time > lastRow().time || time < firstRow().time)
        return nullptr;
    Place p = placeOf(time);
    const RowChunk& chunk = *chunks_[p.chunk];
    return p.pos < chunk.size() && chunk[p.pos].time == time ? &chunk[p.pos] : nullptr;
}

// Both callers ensure that `time` is after the last row. Growing the last chunk moves no chunk's
// start, so chunkStarts_ goes stale only when a chunk is added.
DataRow& TimeSeriesTable::append(TimeValue time, std::size_t width)
{
    if (chunks_.empty() || chunks_.back()->full()) {
        // Rows that arrive in time order fill a chunk to the top: give it every slot at once.
        chunks_.push_back(std::make_shared<RowChunk>(width, RowChunk::capacity));
        chunkStartsValid_ = false;
    }
    RowChunk& last = ownChunk(chunks_.size() - 1);
    DataRow& row = last.insert(last.size(), time, width);
    ++count_;
    if (chunkStartsValid_ && chunkStarts_.size() != chunks_.size())
        chunkStartsValid_ = false;
    hint_ = {chunks_.size() - 1, last.size() - 1};
    hintValid_ = true;
    return row;
}

DataRow& TimeSeriesTable::insertAt(Place place, TimeValue time, std::size_t width)
{
    if (chunks_[place.chunk]->full()) {
        // Split a full chunk in halves; the new chunk takes the upper half.
        // Its memory is taken before a row moves, so that a table that can
        // have none stays as it was.
        hintValid_ = false;
        auto upper = std::make_shared<RowChunk>();
        reserveChunks(1);
        *upper = ownChunk(place.chunk).splitUpperHalf();
        const std::size_t half = chunks_[place.chunk]->size();
        chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(place.chunk) + 1, std::move(upper));
        if (place.pos > half)
            place = {place.chunk + 1, place.pos - half};
    }
    DataRow& row = ownChunk(place.chunk).insert(place.pos, time, width);
    ++count_;
    chunkStartsValid_ = false;
    hint_ = place;
    hintValid_ = true;
    return row;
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

// Labels, units and the output template stay. Chunks shared with a copy live on there.
void TimeSeriesTable::clearRows()
{
    chunks_.clear();
    chunks_.shrink_to_fit();
    count_ = 0;
    hintValid_ = false;
    chunkStartsValid_ = false;
}

// Rebuilds the cache on the first call after a change, so this const method may write to the
// table.
std::size_t TimeSeriesTable::chunkIndexOf(std::size_t rowIndex) const
{
    if (!chunkStartsValid_) {
        chunkStarts_.resize(chunks_.size());
        std::size_t start = 0;
        for (std::size_t c = 0; c < chunks_.size(); ++c) {
            chunkStarts_[c] = start;
            start += chunks_[c]->size();
        }
        chunkStartsValid_ = true;
    }
    // The last chunk starting at or before the row holds it: with starts 0, 4, 9, row 4 is in
    // chunk 1 and row 3 in chunk 0.
    auto it = std::upper_bound(chunkStarts_.begin(), chunkStarts_.end(), rowIndex);
    return static_cast<std::size_t>(it - chunkStarts_.begin()) - 1;
}

const DataRow& TimeSeriesTable::row(std::size_t i) const
{
    // Must come before chunkStarts_ is read, since this call brings it up to date.
    std::size_t c = chunkIndexOf(i);
    return (*chunks_[c])[i - chunkStarts_[c]];
}

// A chunk shared between copies is counted in full by each of them.
std::size_t TimeSeriesTable::memoryUsage() const
{
    std::size_t total = sizeof(*this) + chunks_.capacity() * sizeof(std::shared_ptr<RowChunk>) +
                        chunkStarts_.capacity() * sizeof(std::size_t);
    for (const auto& chunk : chunks_)
        total += chunk->memoryUsage() + 16;  // and the shared count
    return total;
}

}  // namespace korvane
