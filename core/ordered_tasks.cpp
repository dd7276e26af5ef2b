#include "core/ordered_tasks.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "core/limits.h"

namespace korvane {

unsigned coreCount() noexcept
{
    // The C library reads a file of the system each time it is asked.
    static const unsigned cores = std::max(std::thread::hardware_concurrency(), 1u);
    return cores;
}

unsigned threadCount(unsigned requested) noexcept
{
    const unsigned threads = requested != 0 ? requested : coreCount();
    return std::clamp(threads, 1u, limits::maxThreads);
}

OrderedTasks::OrderedTasks(unsigned threads)
{
    const unsigned workers = std::max(threads, 1u) - 1;
    workers_.reserve(workers);
    try {
        for (unsigned i = 0; i < workers; ++i)
            workers_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // No thread to be had (no room for its stack, say): the workers
        // started and the caller do the work.
    } catch (const std::bad_alloc&) {
        // No memory to start one: the same.
    }
}

OrderedTasks::~OrderedTasks()
{
    {
        std::unique_lock lock(mutex_);
        ending_ = true;
        // Tasks still queued are never run.
        for (Entry& entry : entries_)
            if (entry.state == State::queued)
                entry.state = State::done;
    }
    queued_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

OrderedTasks::Ticket OrderedTasks::submit(std::function<void()> task)
{
    {
        std::lock_guard lock(mutex_);
        entries_.push_back(Entry{std::move(task), State::queued, nullptr});
        ++next_;
    }
    if (!workers_.empty())
        queued_.notify_one();
    // Read without the lock: next_ changes only in this method, on the one thread that gives
    // tasks.
    return next_ - 1;
}

void OrderedTasks::run(Entry& entry, std::unique_lock<std::mutex>& lock)
{
    entry.state = State::running;
    std::function<void()> task = std::move(entry.task);
    lock.unlock();
    std::exception_ptr error;
    try {
        task();
    } catch (...) {
        // Kept for wait() to rethrow; an exception leaving a worker's thread function would end
        // the program.
        error = std::current_exception();
    }
    lock.lock();
    // Entries do not move while the lock is released: only wait() drops them,
    // and it drops done ones only.
    entry.error = error;
    entry.state = State::done;
}

OrderedTasks::Entry* OrderedTasks::firstQueued()
{
    auto queued =
        std::find_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.state == State::queued; });
    return queued == entries_.end() ? nullptr : &*queued;
}

void OrderedTasks::work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        if (Entry* queued = firstQueued()) {
            run(*queued, lock);
            finished_.notify_all();
            continue;
        }
        // Reached only with nothing queued. The destructor marks queued entries done, so a worker
        // leaves after its current task.
        if (ending_)
            return;
        // The lock is held from the search up to the wait, so no task given in between is missed;
        // a spurious wake just searches again.
        queued_.wait(lock);
    }
}

void OrderedTasks::wait(Ticket ticket)
{
    std::unique_lock lock(mutex_);
    if (ticket < first_ || ticket >= next_)
        return;
    // With first_ at 3, ticket 5 is entries_[2].
    Entry& entry = entries_[static_cast<std::size_t>(ticket - first_)];
    // While a worker runs this task, the caller runs later ones rather than idle.
    while (entry.state != State::done) {
        if (entry.state == State::queued) {
            run(entry, lock);
        } else if (Entry* other = firstQueued()) {
            run(*other, lock);
            finished_.notify_all();
        } else {
            finished_.wait(lock);
        }
    }
    // Copied out before pop_front() destroys the entry.
    const std::exception_ptr error = entry.error;
    // Drop every done task up to this one.
    while (first_ <= ticket && !entries_.empty() && entries_.front().state == State::done) {
        entries_.pop_front();
        ++first_;
    }
    lock.unlock();
    if (error)
        std::rethrow_exception(error);
}

}  // namespace korvane
