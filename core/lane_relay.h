#pragma once

#include <cstddef>
#include <functional>

namespace korvane {

// Runs a stream of items through `threads` lanes, one thread each, so that
// every item is taken, worked on and finished on one thread: whatever an
// item's work leaves in memory is finished where it is still in the cache.
// Items are taken one at a time and finished one at a time in the order they
// were taken; their work runs in parallel. A lane holds one item at a time.
struct LaneSteps {
    // Takes the next item into lane `lane`; false when there is none. Calls
    // never overlap.
    std::function<bool(std::size_t lane)> take;
    // The item's work; runs in parallel with other lanes' steps.
    std::function<void(std::size_t lane)> work;
    // Finishes the item, once every item taken before it is finished; false
    // ends the run (no later item is finished). Calls never overlap.
    std::function<bool(std::size_t lane)> finish;
};

// Runs the steps until no item is left or a finish ends the run; the calling
// thread is lane 0. Rethrows the first exception a step threw, once every
// lane has stopped (items not yet finished then stay unfinished). True when
// a finish ended the run while items taken were not finished, or before
// take had said that there was no item left.
bool runLaneRelay(unsigned threads, const LaneSteps& steps);

}  // namespace korvane
