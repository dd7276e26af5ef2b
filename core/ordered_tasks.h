#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace korvane {

// The machine's cores (at least 1), asked of the system once: a read of
// many small files asks for every file.
unsigned coreCount() noexcept;

// The threads a job is spread over: `requested`, or every core for 0; at
// most limits::maxThreads.
unsigned threadCount(unsigned requested) noexcept;

// Runs tasks on worker threads and on the thread that gives them, and hands
// them back in the order they were given: the ordered half of a pipeline
// whose other half runs in parallel. wait(n) returns when task n is done,
// running it on the calling thread when no worker has started it yet, and
// later tasks while a worker runs it, so that the caller never idles while
// work is waiting and `threads` threads in all do the work. With one thread
// no worker is started and every task runs in wait(), on the caller's
// thread; workers that cannot be started are left out. One thread gives
// tasks and waits for them.
class OrderedTasks {
public:
    using Ticket = std::uint64_t;

    explicit OrderedTasks(unsigned threads);
    OrderedTasks(const OrderedTasks&) = delete;
    OrderedTasks& operator=(const OrderedTasks&) = delete;
    // Tasks not started are dropped; running ones are finished first.
    ~OrderedTasks();

    unsigned threads() const noexcept { return static_cast<unsigned>(workers_.size()) + 1; }

    // Queues a task; its ticket is the number of tasks given before it.
    Ticket submit(std::function<void()> task);
    // Waits for task `ticket` (the oldest not yet waited for) to be done;
    // rethrows what the task threw.
    void wait(Ticket ticket);
    // Tasks given and not yet waited for.
    std::size_t pending() const noexcept { return static_cast<std::size_t>(next_ - first_); }

private:
    enum class State : std::uint8_t { queued, running, done };
    struct Entry {
        std::function<void()> task;
        State state = State::queued;
        std::exception_ptr error;
    };

    Entry* firstQueued();
    void work();
    void run(Entry& entry, std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable queued_;    // workers: a task was given, or the end
    std::condition_variable finished_;  // the caller: a task is done
    std::deque<Entry> entries_;         // tasks first_ ... next_ - 1
    Ticket first_ = 0;
    Ticket next_ = 0;
    bool ending_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace korvane
