#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace korvane {

// How a sequence of times moves from one line to the next: the measure by
// which readings of the same lines are compared, and by which times that jump
// back and forth are told from times that rise (or fall, newest first) with
// gaps and an odd clock reset.
struct StepSummary {
    std::size_t steps = 0;      // steps between neighbouring lines
    std::size_t zero = 0;       // steps of no time
    std::size_t reversals = 0;  // steps against the direction most steps take
    std::size_t offMode = 0;    // steps other than the most common step
    double variation = 0.0;     // the sum of the steps' sizes, in seconds
    bool newestFirst = false;   // most steps go back in time
};

// Summarises `times` (seconds), a sequence made of blocks that begin at
// `blockStarts` (ascending; steps are not taken across a block start).
StepSummary summarizeSteps(std::span<const std::int64_t> times, std::span<const std::size_t> blockStarts);

// Times that go back and forth: more than a few steps, and more than a tenth
// of them, against the direction of the rest.
bool jumpsBackAndForth(const StepSummary& summary) noexcept;

// Whether the lines of a sample must keep to one direction in time to be
// taken. Times that jump back and forth tell a wrong reading of the dates
// (day and month swapped) or a column that is no timestamp; only a file that
// is otherwise plain is read with its lines in any order.
enum class LineOrder { steady, any };

// Which of two readings of the same lines moves more steadily: fewer steps of
// no time, fewer reversals, fewer steps off the common step, less movement in
// all. Negative when `a` is steadier, positive when `b` is, 0 for a tie.
int compareSteadiness(const StepSummary& a, const StepSummary& b) noexcept;

}  // namespace korvane
