/*
 * Measures how a list of times moves from line to line and compares two such measures.
 * summarizeSteps takes the differences inside the blocks, settles the main direction and then
 * finds the most common step in it; the other two functions work on those figures alone.
 */
#include "input/layout/time_steps.h"

#include <algorithm>
#include <vector>

namespace korvane {

StepSummary summarizeSteps(std::span<const std::int64_t> times, std::span<const std::size_t> blockStarts)
{
    StepSummary summary;
    std::vector<std::int64_t> steps;
    steps.reserve(times.size());
    std::size_t nextBlock = 0;
    for (std::size_t i = 0; i < times.size(); ++i) {
        // Both lists ascend, so one index follows along. Five times with blocks at 0 and 3 give
        // three steps; the one from time 2 to time 3 is left out.
        while (nextBlock < blockStarts.size() && blockStarts[nextBlock] < i)
            ++nextBlock;
        const bool starts = i == 0 || (nextBlock < blockStarts.size() && blockStarts[nextBlock] == i);
        if (!starts)
            steps.push_back(times[i] - times[i - 1]);
    }
    summary.steps = steps.size();
    std::size_t up = 0;
    std::size_t down = 0;
    for (std::int64_t step : steps) {
        if (step == 0)
            ++summary.zero;
        else if (step > 0)
            ++up;
        else
            ++down;
        summary.variation += static_cast<double>(step < 0 ? -step : step);
    }
    // A tie counts as rising.
    summary.newestFirst = down > up;
    summary.reversals = summary.newestFirst ? up : down;

    // The most common step among those in the main direction.
    std::vector<std::int64_t> forward;
    forward.reserve(steps.size());
    for (std::int64_t step : steps)
        if (step != 0 && (step < 0) == summary.newestFirst)
            forward.push_back(step);
    std::sort(forward.begin(), forward.end());
    std::size_t best = 0;
    for (std::size_t i = 0; i < forward.size();) {
        std::size_t j = i;
        while (j < forward.size() && forward[j] == forward[i])
            ++j;
        best = std::max(best, j - i);
        i = j;
    }
    // Steps of zero and reversals are included: 60, 60, 0, -60, 120 gives 3.
    summary.offMode = steps.size() - best;
    return summary;
}

bool jumpsBackAndForth(const StepSummary& summary) noexcept
{
    // 4 reversals in 39 steps are too many, 4 in 40 are not.
    return summary.reversals > 3 && summary.reversals * 10 > summary.steps;
}

int compareSteadiness(const StepSummary& a, const StepSummary& b) noexcept
{
    // A later measure is consulted when all earlier ones are equal.
    auto order = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    if (int c = order(a.zero, b.zero))
        return c;
    if (int c = order(a.reversals, b.reversals))
        return c;
    if (int c = order(a.offMode, b.offMode))
        return c;
    return order(a.variation, b.variation);
}

}  // namespace korvane
