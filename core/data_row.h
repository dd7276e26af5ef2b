#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/limits.h"

namespace korvane {

// Seconds since 1970-01-01 00:00:00 UTC.
using TimeValue = std::int64_t;

// One point in time of the table: a value and a presence flag per column.
// Values and flags live in one allocation (the doubles, then one bit per
// column), so a stored row costs its values plus a few bytes.
class DataRow {
public:
    static constexpr std::size_t maxValues = limits::maxColumns;
    // What a value created by resize holds; absent values carry no meaning.
    static constexpr double fillerValue = -999.6;

    DataRow() = default;
    // A row at `time` with `count` absent values (count is capped at maxValues).
    explicit DataRow(TimeValue time, std::size_t count = 0);

    DataRow(const DataRow& other);
    DataRow& operator=(const DataRow& other);
    DataRow(DataRow&&) noexcept = default;
    DataRow& operator=(DataRow&&) noexcept = default;
    ~DataRow() = default;

    TimeValue time = 0;
    // Free for the stage that is filling the table: a read numbers the rows
    // its file touches here (0 for none) and clears the numbers when the
    // file is done. Takes room the row's layout leaves unused.
    std::uint32_t tag = 0;

    std::size_t size() const noexcept { return size_; }

    // Index i must be below size(). value() returns whatever number is held,
    // also for an absent entry.
    double value(std::size_t i) const noexcept { return values()[i]; }
    bool present(std::size_t i) const noexcept { return (flags()[i >> 3] >> (i & 7)) & 1u; }

    // Stores a reading and marks it present.
    void set(std::size_t i, double v) noexcept
    {
        values()[i] = v;
        flags()[i >> 3] |= static_cast<std::uint8_t>(1u << (i & 7));
    }
    // Changes the number and keeps the flag (used by column operations in place).
    void setValue(std::size_t i, double v) noexcept { values()[i] = v; }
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

    // Sets the number of values to n. A longer row gets absent entries holding
    // fillerValue; a count above maxValues leaves the row unchanged and
    // returns false.
    bool resize(std::size_t n);

    // Copies every present entry of `newer` that fits into this row, after
    // widening this row to newer's length where needed (later reading wins).
    void mergeFrom(const DataRow& newer);

private:
    double* values() const noexcept { return reinterpret_cast<double*>(data_.get()); }
    std::uint8_t* flags() const noexcept
    {
        return reinterpret_cast<std::uint8_t*>(data_.get() + size_ * sizeof(double));
    }
    static std::size_t bytesFor(std::size_t n) noexcept { return n * sizeof(double) + (n + 7) / 8; }

    std::uint32_t size_ = 0;  // beside `tag`, so that the two share one word
    std::unique_ptr<unsigned char[]> data_;
};

}  // namespace korvane
