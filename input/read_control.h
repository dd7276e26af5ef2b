#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stop_token>

namespace korvane {

// How far a read has come.
struct ReadProgress {
    std::uint64_t bytesDone = 0;   // of the current file
    std::uint64_t bytesTotal = 0;  // of the current file; 0 when unknown (a pipe)
    std::size_t rowsInTable = 0;
};

// How the front end follows and stops a read: a stop request ends the read
// before its next block, keeping every row aligned before it; progress is
// told once per block read, on whichever of the read's threads aligned the
// block, one call at a time and in file order.
struct ReadControl {
    std::stop_token stop;
    std::function<void(const ReadProgress&)> progress;
};

}  // namespace korvane
