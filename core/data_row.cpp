/*
 * Resizes a row within its slot and moves its content to another slot. The flag bytes start after
 * the slot's full width, so a slot of another width holds them at another offset.
 */
#include "core/data_row.h"

#include <algorithm>
#include <cstring>

namespace korvane {

static_assert(sizeof(DataRow) == 24, "a row handle costs its time, tag, sizes and one pointer");

void DataRow::setSizeInSlot(std::size_t n) noexcept
{
    if (n > size_) {
        std::fill(values_ + size_, values_ + n, fillerValue);
        // Clear the flags from the old size on: the bits of a partly used
        // byte, then whole bytes.
        std::uint8_t* f = flags();
        std::size_t from = size_;
        if (from % 8 != 0) {
            // With size_ 5 the mask is 0x1F: flags 0 to 4 stay, and from becomes 8.
            f[from / 8] &= static_cast<std::uint8_t>((1u << (from % 8)) - 1);
            from = (from + 7) / 8 * 8;
        }
        if (from < n)
            std::memset(f + from / 8, 0, (n - from + 7) / 8);
    }
    // Narrowing changes nothing else; widening again resets the entries cut off.
    size_ = static_cast<std::uint16_t>(n);
}

void DataRow::copyContent(const DataRow& from, double* slot, std::size_t width) noexcept
{
    if (from.size_ == 0)
        return;
    std::memcpy(slot, from.values_, from.size_ * sizeof(double));
    std::memcpy(reinterpret_cast<std::uint8_t*>(slot + width), from.flags(), (from.size_ + 7u) / 8u);
}

void DataRow::copyTo(double* slot, std::size_t width) noexcept
{
    copyContent(*this, slot, width);
    // Must follow the copy, which finds the old flags through the old slot and width.
    attach(slot, size_, width);
}

}  // namespace korvane
