#include "core/row_chunk.h"

#include <algorithm>
#include <iterator>

namespace korvane {
namespace {

std::unique_ptr<double[]> newBlock(std::size_t width, std::size_t slots)
{
    // Never empty, so that a slot of no values still has an address.
    const std::size_t doubles = std::max<std::size_t>(1, DataRow::slotDoubles(width) * slots);
    return std::make_unique_for_overwrite<double[]>(doubles);
}

}  // namespace

RowChunk::RowChunk(std::size_t width, std::size_t slots) : width_(width), slots_(slots), block_(newBlock(width, slots))
{
    rows_.reserve(slots);
}

RowChunk::RowChunk(const RowChunk& other) : width_(other.width_), slots_(other.slots_), block_(newBlock(width_, slots_))
{
    // Keeps the spare room too, which copying the vector itself need not do.
    rows_.reserve(other.rows_.capacity());
    for (std::size_t i = 0; i < other.rows_.size(); ++i) {
        const DataRow& from = other.rows_[i];
        DataRow::copyContent(from, slot(i), width_);
        rows_.emplace_back(DataRow::SlotKey(), from.time, from.tag, from.size(), width_, slot(i));
    }
}

RowChunk::Layout RowChunk::newLayout(std::size_t width, std::size_t slots) const
{
    Layout layout{newBlock(width, slots), {}, width, slots};
    // The handles take as much room as the slots, so that a chunk never
    // holds room for more rows than it has slots for.
    if (rows_.capacity() != slots)
        layout.handles.reserve(slots);
    return layout;
}

void RowChunk::moveInto(Layout layout) noexcept
{
    const std::size_t stride = DataRow::slotDoubles(layout.width);
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i].copyTo(layout.block.get() + i * stride, layout.width);
    block_ = std::move(layout.block);
    width_ = layout.width;
    slots_ = layout.slotCount;
    if (layout.handles.capacity() == layout.slotCount) {
        std::move(rows_.begin(), rows_.end(), std::back_inserter(layout.handles));
        rows_ = std::move(layout.handles);
    }
}

void RowChunk::relayout(std::size_t width, std::size_t slots)
{
    moveInto(newLayout(width, slots));
}

DataRow& RowChunk::insert(std::size_t pos, TimeValue time, std::size_t width)
{
    width = std::min(width, DataRow::maxValues);
    // A full block doubles within 16 and capacity: 0 slots become 16, 16 become 32, and 192 become
    // 256 rather than 384. Width and slots grow in one relayout when both are short.
    if (rows_.size() == slots_ || width > width_)
        relayout(std::max(width, width_),
                 rows_.size() == slots_ ? std::clamp(2 * slots_, std::size_t(16), capacity) : slots_);
    // Taken after relayout(), which replaces the block. A row inserted at position 0 of 5 gets
    // slot 5; only its handle goes to the front.
    double* place = slot(rows_.size());
    auto it = rows_.emplace(rows_.begin() + static_cast<std::ptrdiff_t>(pos), DataRow::SlotKey(), time, 0u, 0u, width_,
                            place);
    it->setSizeInSlot(width);
    return *it;
}

void RowChunk::appendCopy(const DataRow& row)
{
    double* place = slot(rows_.size());
    DataRow::copyContent(row, place, width_);
    rows_.emplace_back(DataRow::SlotKey(), row.time, row.tag, row.size(), width_, place);
}

void RowChunk::widen(std::size_t pos, std::size_t width)
{
    width = std::min(width, DataRow::maxValues);
    // A row is never narrowed here.
    if (rows_[pos].size() >= width)
        return;
    if (width > width_)
        relayout(width, slots_);
    rows_[pos].setSizeInSlot(width);
}

RowChunk RowChunk::splitUpperHalf()
{
    const std::size_t half = rows_.size() / 2;
    const std::size_t upperCount = rows_.size() - half;
    // The memory of both halves is taken before a row moves: when there is
    // none to be had, the chunk stays whole.
    RowChunk upper(width_, std::min(capacity, upperCount + upperCount / 2));
    Layout lower = newLayout(width_, std::min(capacity, half + half / 2));
    for (std::size_t i = half; i < rows_.size(); ++i) {
        DataRow& row = upper.rows_.emplace_back(std::move(rows_[i]));
        row.copyTo(upper.slot(upper.rows_.size() - 1), width_);
    }
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(half), rows_.end());
    moveInto(std::move(lower));
    return upper;
}

std::size_t RowChunk::memoryUsage() const noexcept
{
    return sizeof(*this) + rows_.capacity() * sizeof(DataRow) + slots_ * DataRow::slotDoubles(width_) * sizeof(double);
}

}  // namespace korvane
