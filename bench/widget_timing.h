#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace korvane::bench {

// Wall-clock and CPU times of repeated runs of one step, in milliseconds.
// The CPU time (all threads of the process) hardly moves when other work
// shares the machine; the wall time is what a user waits.
class StepTimes {
public:
    template <typename Work>
    void measure(Work&& work)
    {
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = cpuMilliseconds();
        work();
        cpu_.push_back(cpuMilliseconds() - cpuStart);
        wall_.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count());
    }

    // "12.3 ms (cpu 11.9 ms)", medians over the runs.
    std::string summary() const
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.1f ms (cpu %.1f ms)", median(wall_), median(cpu_));
        return text;
    }

private:
    static double cpuMilliseconds()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    }
    static double median(std::vector<double> v)
    {
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }

    std::vector<double> wall_;
    std::vector<double> cpu_;
};

}  // namespace korvane::bench
