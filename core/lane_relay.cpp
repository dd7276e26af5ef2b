#include "core/lane_relay.h"

#include "core/ordered_tasks.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace korvane {
namespace {

// Calls `waiting` until it is false or about a fifth of a millisecond has
// passed. A lane waits for its turn to finish, or for the lock to take, about
// as long as another lane's finish or take lasts, usually less than that; in
// such a short wait, sleeping and being woken would cost more than the wait.
template <typename Waiting>
void spinWhile(Waiting waiting)
{
    constexpr auto longest = std::chrono::microseconds(200);
    const auto start = std::chrono::steady_clock::now();
    for (unsigned round = 1; waiting(); ++round) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
        if (round % 64 == 0 && std::chrono::steady_clock::now() - start > longest)
            return;
    }
}

// What the lanes share: what was taken, under takeMutex, and how far the
// items are finished, under turnMutex; a finish itself runs under neither,
// so that one lane can take (read a file, say) while another finishes.
class Relay {
public:
    // `spin`: lanes may wait awake, which pays only while every lane has a
    // core of its own; otherwise a waiting lane would hold up the lane whose
    // turn it is.
    Relay(const LaneSteps& steps, bool spin) : steps_(steps), spin_(spin) {}

    void runLane(std::size_t lane)
    {
        try {
            while (runItem(lane)) {
            }
        } catch (...) {
            std::lock_guard lock(turnMutex_);
            if (!error_)
                error_ = std::current_exception();
            end();
        }
    }

    std::exception_ptr error() const { return error_; }
    bool endedEarly() const { return endedEarly_; }

private:
    // Takes, works on and finishes one item; false when the lane is done.
    bool runItem(std::size_t lane)
    {
        std::size_t ticket = 0;
        {
            std::unique_lock lock(takeMutex_, std::defer_lock);
            if (spin_)
                spinWhile([&] { return !lock.try_lock(); });
            if (!lock.owns_lock())
                lock.lock();
            if (ending_ || !more_)
                return false;
            const Taken taken = steps_.take(lane);
            more_ = taken == Taken::item;
            if (taken == Taken::none)
                return false;
            ticket = taken_++;
        }
        steps_.work(lane);
        if (spin_)
            spinWhile([&] { return finishedSeen_.load(std::memory_order_relaxed) < ticket && !ending_; });
        {
            std::unique_lock lock(turnMutex_);
            turn_.wait(lock, [&] { return finished_ == ticket || ending_; });
            if (ending_)
                return false;
        }
        // Every item taken before this one is finished, and no other item
        // is until this one is.
        const bool goOn = steps_.finish(lane);
        bool itemsLeft = false;
        if (!goOn) {
            std::lock_guard lock(takeMutex_);
            itemsLeft = ticket + 1 < taken_ || more_;
        }
        std::lock_guard lock(turnMutex_);
        ++finished_;
        finishedSeen_.store(finished_, std::memory_order_relaxed);
        if (!goOn) {
            endedEarly_ = itemsLeft;
            end();
        }
        turn_.notify_all();
        return goOn;
    }

    // Called under turnMutex.
    void end()
    {
        ending_ = true;
        turn_.notify_all();
    }

    const LaneSteps& steps_;
    const bool spin_;

    std::mutex takeMutex_;
    std::size_t taken_ = 0;
    bool more_ = true;

    std::mutex turnMutex_;
    std::condition_variable turn_;  // an item was finished, or the run ends
    std::size_t finished_ = 0;
    std::exception_ptr error_;
    bool endedEarly_ = false;
    // Written under turnMutex; read without it to decide whether to wait or
    // to go on, where the mutex then gives the final answer, or where a late
    // answer costs one more item taken and left unfinished.
    std::atomic<std::size_t> finishedSeen_{0};
    std::atomic<bool> ending_{false};
};

}  // namespace

bool runLaneRelay(unsigned threads, const LaneSteps& steps)
{
    Relay relay(steps, threads <= coreCount());
    {
        std::vector<std::jthread> helpers;
        try {
            for (std::size_t lane = 1; lane < std::max(threads, 1u); ++lane)
                helpers.emplace_back([&relay, lane] { relay.runLane(lane); });
        } catch (const std::system_error&) {
            // No thread to be had: the lanes started do the work.
        } catch (const std::bad_alloc&) {
            // No memory to start one: the same.
        }
        relay.runLane(0);
    }
    if (relay.error())
        std::rethrow_exception(relay.error());
    return relay.endedEarly();
}

}  // namespace korvane
