#pragma once

#include <optional>
#include <string>

namespace korvane {

// A table of millions of rows and the blocks of a parallel read take fresh
// memory all the time; where the system pages it 4 KiB at a time, a large
// read spends a good part of its time in page faults. The C library can back
// its heap with large pages, but takes that setting from the environment
// only when a program starts.
//
// Starts the program again, once, with that setting added to the
// environment (GLIBC_TUNABLES glibc.malloc.hugetlb=1), unless the
// environment already says what to do with it. Returns when nothing is to be
// done or the restart cannot be made; the program then runs on as it is.
// Before it returns, it makes every thread take its memory from that one
// heap (unless GLIBC_TUNABLES sets glibc.malloc.arena_max, or
// MALLOC_ARENA_MAX is set): heaps the C library opens for other threads grow
// in 4 KiB pages, and a read fills the table on whichever of its threads has
// the turn.
// Call first thing in main, with main's argv.
void restartWithLargePageHeap(char** argv) noexcept;

// The value GLIBC_TUNABLES takes for the restart, given its value now (null
// when unset); nullopt when it already names the large-page setting.
std::optional<std::string> tunablesWithLargePages(const char* current);

}  // namespace korvane
