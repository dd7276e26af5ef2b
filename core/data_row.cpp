#include "core/data_row.h"

#include <algorithm>
#include <cstring>

namespace korvane {

static_assert(sizeof(DataRow) == 24, "a stored row costs its time, tag, size and one pointer");

namespace {

// Storage for n values and their flags: doubles first so they stay aligned.
std::unique_ptr<unsigned char[]> allocate(std::size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    // operator new[] of unsigned char is aligned for any fundamental type.
    return std::unique_ptr<unsigned char[]>(new unsigned char[bytes]);
}

}  // namespace

DataRow::DataRow(TimeValue t, std::size_t count) : time(t)
{
    resize(std::min(count, maxValues));
}

DataRow::DataRow(const DataRow& other)
    : time(other.time), tag(other.tag), size_(other.size_), data_(allocate(bytesFor(other.size_)))
{
    if (size_ != 0)
        std::memcpy(data_.get(), other.data_.get(), bytesFor(size_));
}

DataRow& DataRow::operator=(const DataRow& other)
{
    if (this != &other) {
        DataRow copy(other);
        *this = std::move(copy);
    }
    return *this;
}

bool DataRow::resize(std::size_t n)
{
    if (n > maxValues)
        return false;
    if (n == size_)
        return true;
    auto fresh = allocate(bytesFor(n));
    auto* newValues = reinterpret_cast<double*>(fresh.get());
    auto* newFlags = fresh.get() + n * sizeof(double);
    std::size_t kept = std::min<std::size_t>(n, size_);
    if (kept != 0)
        std::memcpy(newValues, values(), kept * sizeof(double));
    std::fill(newValues + kept, newValues + n, fillerValue);
    std::size_t flagBytes = (n + 7) / 8;
    std::memset(newFlags, 0, flagBytes);
    if (kept != 0) {
        std::memcpy(newFlags, flags(), (kept + 7) / 8);
        // Drop flag bits beyond the new length in the last kept byte.
        if (kept % 8 != 0)
            newFlags[kept / 8] &= static_cast<unsigned char>((1u << (kept % 8)) - 1);
    }
    data_ = std::move(fresh);
    size_ = static_cast<std::uint32_t>(n);
    return true;
}

void DataRow::mergeFrom(const DataRow& newer)
{
    std::size_t n = newer.size();
    if (size_ < n)
        resize(n);
    std::size_t limit = std::min<std::size_t>(n, size_);
    for (std::size_t i = 0; i < limit; ++i)
        if (newer.present(i))
            set(i, newer.value(i));
}

}  // namespace korvane
