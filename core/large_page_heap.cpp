#include "core/large_page_heap.h"

#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__linux__) && defined(__GLIBC__)
#include <unistd.h>
#endif

namespace korvane {
namespace {

constexpr const char* largePageSetting = "glibc.malloc.hugetlb";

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
        const auto tunables = tunablesWithLargePages(std::getenv(name));
        if (!tunables || ::setenv(name, tunables->c_str(), 1) != 0)
            return;
        ::execv("/proc/self/exe", argv);
        // No restart (no /proc, say): run on with the heap as it is.
    } catch (...) {
    }
#else
    (void)argv;
#endif
}

}  // namespace korvane
