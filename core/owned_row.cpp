/*
 * Pairs the DataRow part, which works on values through a slot, with storage_, which owns that
 * slot, so that every copy, move or growth has to change both together.
 */
#include "core/owned_row.h"

#include <algorithm>
#include <utility>

namespace korvane {

OwnedRow::OwnedRow(TimeValue t, std::size_t count)
{
    time = t;
    // Capped here because resize() refuses a count above maxValues and would leave the row without
    // values.
    resize(std::min(count, maxValues));
}

OwnedRow::OwnedRow(const OwnedRow& other) : DataRow()
{
    time = other.time;
    tag = other.tag;
    if (other.size() != 0) {
        storage_ = std::make_unique_for_overwrite<double[]>(slotDoubles(other.size()));
        copyContent(other, storage_.get(), other.size());
        attach(storage_.get(), other.size(), other.size());
    }
}

OwnedRow& OwnedRow::operator=(const OwnedRow& other)
{
    if (this != &other) {
        // The copy is built first, so a failed allocation leaves this row as it was.
        OwnedRow copy(other);
        *this = std::move(copy);
    }
    return *this;
}

OwnedRow::OwnedRow(OwnedRow&& other) noexcept : DataRow(std::move(other)), storage_(std::move(other.storage_))
{
    other.attach(nullptr, 0, 0);
}

OwnedRow& OwnedRow::operator=(OwnedRow&& other) noexcept
{
    if (this != &other) {
        DataRow::operator=(std::move(other));
        storage_ = std::move(other.storage_);
        other.attach(nullptr, 0, 0);
    }
    return *this;
}

bool OwnedRow::resize(std::size_t n)
{
    if (n > maxValues)
        return false;
    if (n > slotWidth()) {
        auto fresh = std::make_unique_for_overwrite<double[]>(slotDoubles(n));
        // Copied before storage_ takes the fresh block, since that assignment frees the old one.
        copyTo(fresh.get(), n);
        storage_ = std::move(fresh);
    }
    setSizeInSlot(n);
    return true;
}

}  // namespace korvane
