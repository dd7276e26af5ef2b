#pragma once

#include <cstddef>
#include <cstdint>

#include "core/limits.h"

namespace korvane {

// Seconds since 1970-01-01 00:00:00 UTC.
using TimeValue = std::int64_t;

// One point in time: a value and a presence flag per column.
//
// A DataRow is a handle on values held elsewhere: by the table's chunk the
// row lives in, or by an OwnedRow. The values sit in one slot (the doubles,
// then one bit per column); the slot may be wider than the row, so a row can
// grow in place up to the slot's width. Rows of the table are created, moved
// and widened only by the table.
class DataRow {
public:
    static constexpr std::size_t maxValues = limits::maxColumns;
    // What a value created by widening holds; absent values carry no meaning.
    static constexpr double fillerValue = -999.6;

    // Opens the slot constructor to the classes that own slots.
    class SlotKey {
        friend class RowChunk;
        friend class OwnedRow;
        SlotKey() = default;
    };
    // A row at `time` over `slotWidth` values at `slot`, with `size` of them in
    // use. The slot's first `size` values and flags must already be set.
    DataRow(SlotKey, TimeValue time, std::uint32_t tag, std::size_t size, std::size_t slotWidth, double* slot) noexcept
        : time(time), tag(tag), size_(static_cast<std::uint16_t>(size)), width_(static_cast<std::uint16_t>(slotWidth)),
          values_(slot)
    {}

    // Moving hands the slot on; a copy would share it, so there is none.
    DataRow(const DataRow&) = delete;
    DataRow& operator=(const DataRow&) = delete;
    DataRow(DataRow&&) noexcept = default;
    DataRow& operator=(DataRow&&) noexcept = default;
    ~DataRow() = default;

    TimeValue time = 0;
    // Free for the stage that is filling the table: a read marks here the
    // rows its file touches. Numbers below firstReadMark are cleared when
    // the file is done; a mark from it on names one read and may stay after.
    std::uint32_t tag = 0;
    static constexpr std::uint32_t firstReadMark = std::uint32_t{1} << 31;

    std::size_t size() const noexcept { return size_; }
    // How many values the row can hold without moving to a wider slot.
    std::size_t slotWidth() const noexcept { return width_; }

    // Index i must be below size(). value() returns whatever number is held,
    // also for an absent entry.
    double value(std::size_t i) const noexcept { return values_[i]; }
    bool present(std::size_t i) const noexcept { return (flags()[i >> 3] >> (i & 7)) & 1u; }

    // Stores a reading and marks it present.
    void set(std::size_t i, double v) noexcept
    {
        values_[i] = v;
        flags()[i >> 3] |= static_cast<std::uint8_t>(1u << (i & 7));
    }
    // Changes the number and keeps the flag (used by column operations in place).
    void setValue(std::size_t i, double v) noexcept { values_[i] = v; }
    void setPresent(std::size_t i, bool on) noexcept
    {
        auto bit = static_cast<std::uint8_t>(1u << (i & 7));
        if (on)
            flags()[i >> 3] |= bit;
        else
            flags()[i >> 3] &= static_cast<std::uint8_t>(~bit);
    }
    // Marks entry i absent.
    void clear(std::size_t i) noexcept { setPresent(i, false); }

    // Values and flag bytes a slot of `width` values takes, in doubles.
    static constexpr std::size_t slotDoubles(std::size_t width) noexcept
    {
        return width + ((width + 7) / 8 + sizeof(double) - 1) / sizeof(double);
    }

protected:
    DataRow() = default;

    std::uint8_t* flags() const noexcept { return reinterpret_cast<std::uint8_t*>(values_ + width_); }
    double* slot() const noexcept { return values_; }

    // Widens or narrows the row within its slot (n at most slotWidth()):
    // entries past the old size become absent and hold fillerValue.
    void setSizeInSlot(std::size_t n) noexcept;
    // Copies the first size() values and their flags into a slot of `width`
    // values (at least size()) and makes it the row's slot.
    void copyTo(double* slot, std::size_t width) noexcept;
    // Copies the first size() values and flags of `from` into a slot of `width`
    // values (at least from.size()).
    static void copyContent(const DataRow& from, double* slot, std::size_t width) noexcept;
    // Makes `slot` (of `width` values, the first `size` set) the row's slot.
    void attach(double* slot, std::size_t size, std::size_t width) noexcept
    {
        values_ = slot;
        size_ = static_cast<std::uint16_t>(size);
        width_ = static_cast<std::uint16_t>(width);
    }

    friend class RowChunk;

private:
    std::uint16_t size_ = 0;
    std::uint16_t width_ = 0;
    double* values_ = nullptr;
};

static_assert(DataRow::maxValues <= UINT16_MAX, "row sizes are kept in 16 bits");

}  // namespace korvane
