#pragma once

namespace korvane {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that
// no file the program opens later (an output's temporary file above all)
// takes the number of a standard stream and receives what is written to it.
// Each stands in the direction opposite to its stream's: reading standard
// input or writing standard output or error still fails with "Bad file
// descriptor", as on the closed descriptor, and nothing is silently lost.
// Call it first thing in main, before any thread or file exists.
void holdClosedStandardDescriptors() noexcept;

}  // namespace korvane
