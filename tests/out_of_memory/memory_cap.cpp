#include "tests/out_of_memory/memory_cap.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace korvane::test {
namespace {

constexpr std::size_t noCap = std::numeric_limits<std::size_t>::max();

std::atomic<std::size_t> heldBytes{0};
std::atomic<std::size_t> peakBytes{0};
std::atomic<std::size_t> capBytes{noCap};
std::atomic<std::size_t> refused{0};

void* allocate(std::size_t size)
{
    const std::size_t cap = capBytes.load(std::memory_order_relaxed);
    if (cap != noCap && heldBytes.load(std::memory_order_relaxed) + size > cap) {
        refused.fetch_add(1, std::memory_order_relaxed);
        throw std::bad_alloc();
    }
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    const std::size_t usable = ::malloc_usable_size(p);
    const std::size_t now = heldBytes.fetch_add(usable, std::memory_order_relaxed) + usable;
    std::size_t peak = peakBytes.load(std::memory_order_relaxed);
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
    return p;
}

void release(void* p) noexcept
{
    if (p == nullptr)
        return;
    heldBytes.fetch_sub(::malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}

}  // namespace

MemoryCap::MemoryCap(std::size_t more) noexcept
{
    capBytes.store(held() + more, std::memory_order_relaxed);
}

MemoryCap::~MemoryCap()
{
    capBytes.store(noCap, std::memory_order_relaxed);
}

std::size_t MemoryCap::held() noexcept
{
    return heldBytes.load(std::memory_order_relaxed);
}

std::size_t MemoryCap::peak() noexcept
{
    return peakBytes.load(std::memory_order_relaxed);
}

void MemoryCap::resetPeak() noexcept
{
    peakBytes.store(held(), std::memory_order_relaxed);
}

std::size_t MemoryCap::refusals() noexcept
{
    return refused.load(std::memory_order_relaxed);
}

}  // namespace korvane::test

// The program's allocator: every new and delete of the program goes through
// the counter above (over-aligned ones keep the library's own).
void* operator new(std::size_t size)
{
    return korvane::test::allocate(size);
}

void* operator new[](std::size_t size)
{
    return korvane::test::allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return korvane::test::allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return korvane::test::allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* p) noexcept
{
    korvane::test::release(p);
}

void operator delete[](void* p) noexcept
{
    korvane::test::release(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    korvane::test::release(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    korvane::test::release(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    korvane::test::release(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    korvane::test::release(p);
}
