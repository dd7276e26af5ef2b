#pragma once

#include <cstddef>
#include <functional>

namespace korvane {

// Runs a stream of items through `threads` lanes, one thread each, so that
// every item is taken, worked on and finished on one thread: whatever an
// item's work leaves in memory is finished where it is still in the cache.
// Items are taken one at a time and finished one at a time in the order they
// were taken; their work runs in parallel. A lane holds one item at a time.
enum class Taken : unsigned char {
    none,      // there is no item left
    item,      // an item was taken
    lastItem,  // an item was taken, and it is known to be the last
};

struct LaneSteps {
    // Takes the next item into lane `lane`. Each call starts after the one
    // before it has returned, whatever lane made it.
    std::function<Taken(std::size_t lane)> take;
    // The item's work; runs in parallel with other lanes' steps.
    std::function<void(std::size_t lane)> work;
    // Finishes the item, once every item taken before it is finished (each
    // call starts after the one before it has returned, and sees what it
    // did); false ends the run (no later item is finished).
    std::function<bool(std::size_t lane)> finish;
};

// Runs the steps until no item is left or a finish ends the run; the calling
// thread is lane 0, and lanes whose threads cannot be started are left out.
// Rethrows the first exception a step threw, once every lane has stopped
// (items not yet finished then stay unfinished). True when a finish ended
// the run while items taken were not finished, or before take had said that
// no item was left.
bool runLaneRelay(unsigned threads, const LaneSteps& steps);

}  // namespace korvane
