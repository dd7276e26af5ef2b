#include "core/large_page_heap.h"

#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#endif

namespace korvane {
namespace {

constexpr const char* largePageSetting = "glibc.malloc.hugetlb";

#if defined(__linux__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Threads other than the first would take memory from heaps of their own,
// which grow 4 KiB page by 4 KiB page whatever the large-page setting; the
// table is filled on whichever thread of a read has the turn, so every
// thread takes its memory from the one heap. Small blocks a thread frees and
// takes again still come from its own cache, without a lock. A limit the
// user set (glibc.malloc.arena_max, MALLOC_ARENA_MAX) is kept.
void shareOneHeap(const char* tunables) noexcept
{
    if (std::strstr(tunables, "glibc.malloc.arena_max") == nullptr && std::getenv("MALLOC_ARENA_MAX") == nullptr)
        ::mallopt(M_ARENA_MAX, 1);
}
#endif

}  // namespace

std::optional<std::string> tunablesWithLargePages(const char* current)
{
    if (current != nullptr && std::strstr(current, largePageSetting) != nullptr)
        return std::nullopt;  // already set, by us before the restart or by the user
    std::string tunables = current != nullptr && *current != '\0' ? std::string(current) + ':' : std::string();
    return tunables + largePageSetting + "=1";
}

void restartWithLargePageHeap(char** argv) noexcept
{
#if defined(__linux__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    static constexpr const char* name = "GLIBC_TUNABLES";
    try {
        const char* current = std::getenv(name);
        const std::string before = current != nullptr ? current : "";
        const auto tunables = tunablesWithLargePages(current);
        if (!tunables || ::setenv(name, tunables->c_str(), 1) != 0) {
            shareOneHeap(before.c_str());
            return;
        }
        ::execv("/proc/self/exe", argv);
        // No restart (no /proc, say): run on with the heap as it is.
        shareOneHeap(before.c_str());
    } catch (...) {
    }
#else
    (void)argv;
#endif
}

}  // namespace korvane
