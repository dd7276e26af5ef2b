/*
 * Checks how glibc's large-page setting is added to a colon-separated list of tunables, where an
 * empty result means that the list needs no change.
 */
#include "core/large_page_heap.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(LargePageHeap, TheSettingIsAddedOnceAndTheUsersOwnIsKept)
{
    struct Case {
        const char* current;
        std::optional<std::string> expected;
    };
    // The setting's name decides, not its value: 0, 1 and 2 all count as the user's own choice,
    // wherever they stand in the list.
    const Case cases[] = {
        {nullptr, "glibc.malloc.hugetlb=1"},
        {"", "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
        {"glibc.malloc.hugetlb=1", std::nullopt},  // after the restart: no second one
        {"glibc.malloc.hugetlb=0", std::nullopt},  // the user said no
        {"glibc.malloc.arena_max=2:glibc.malloc.hugetlb=2", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tunablesWithLargePages(c.current), c.expected) << (c.current ? c.current : "(unset)");
}

}  // namespace
}  // namespace korvane
