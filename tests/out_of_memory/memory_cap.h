#pragma once

#include <cstddef>

namespace korvane::test {

// This test program replaces operator new and delete with ones that count
// the bytes held. While a MemoryCap lives, an allocation that would hold
// more than the cap throws std::bad_alloc, on whatever thread it is made, as
// it does in a process under a memory limit (ulimit -v); what is freed makes
// room again.
class MemoryCap {
public:
    // Caps the bytes held at those held now and `more`.
    explicit MemoryCap(std::size_t more) noexcept;
    ~MemoryCap();
    MemoryCap(const MemoryCap&) = delete;
    MemoryCap& operator=(const MemoryCap&) = delete;

    // Bytes held through operator new now, and at most since resetPeak().
    static std::size_t held() noexcept;
    static std::size_t peak() noexcept;
    static void resetPeak() noexcept;
    // Allocations refused since the program started.
    static std::size_t refusals() noexcept;
};

}  // namespace korvane::test
