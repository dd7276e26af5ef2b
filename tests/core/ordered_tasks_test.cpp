/*
 * Checks the rule for the thread count and a task queue whose tickets are waited for in the order
 * of submission. A caller submits tasks, keeps a few pending and waits for the oldest; wait is
 * also where a task's exception comes out. With one thread a task runs only when waited for, so
 * the tests use both one and several threads.
 */
#include "core/ordered_tasks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "core/limits.h"

namespace korvane {
namespace {

TEST(Threads, ZeroMeansEveryCoreAndRequestsStayWithinTheLimit)
{
    // The number of cores differs between machines, so just the lower bound can be tested.
    EXPECT_GE(threadCount(0), 1u);
    EXPECT_EQ(threadCount(1), 1u);
    EXPECT_EQ(threadCount(3), 3u);
    EXPECT_EQ(threadCount(100000), limits::maxThreads);
}

TEST(OrderedTasks, EveryTaskRunsOnceAndIsWaitedForInTheOrderGiven)
{
    for (unsigned threads : {1u, 2u, 4u}) {
        OrderedTasks tasks(threads);
        EXPECT_EQ(tasks.threads(), threads);
        constexpr std::size_t count = 200;
        // Each task writes its own element, and the element is read after its wait, so no lock is
        // needed. The full size is set here so that no element moves while tasks run.
        std::vector<int> done(count, 0);
        std::vector<OrderedTasks::Ticket> tickets;
        std::size_t waited = 0;
        std::size_t next = 0;
        // A few tasks in flight, as a pipeline keeps them.
        while (waited < count) {
            while (next < count && tasks.pending() < 6) {
                // next is captured by value because it has moved on by the time the task runs.
                tickets.push_back(tasks.submit([&done, next] { ++done[next]; }));
                ++next;
            }
            tasks.wait(tickets[waited]);
            EXPECT_EQ(done[waited], 1) << "task " << waited << " with " << threads << " threads";
            ++waited;
        }
        EXPECT_EQ(tasks.pending(), 0u);
        // A second look after all waits would catch a task that ran again later.
        for (int d : done)
            EXPECT_EQ(d, 1);
    }
}

TEST(OrderedTasks, WaitRethrowsWhatTheTaskThrewAndLaterTasksStillRun)
{
    for (unsigned threads : {1u, 3u}) {
        OrderedTasks tasks(threads);
        const auto failing = tasks.submit([] { throw std::runtime_error("no room"); });
        int ran = 0;
        const auto later = tasks.submit([&ran] { ++ran; });
        EXPECT_THROW(tasks.wait(failing), std::runtime_error);
        tasks.wait(later);
        EXPECT_EQ(ran, 1);
    }
}

TEST(OrderedTasks, TasksNotStartedAreDroppedWhenTheTasksEnd)
{
    // Several workers may add at once, hence the atomic. It is declared outside the blocks so that
    // it outlives the tasks that refer to it.
    std::atomic<int> ran = 0;
    {
        OrderedTasks tasks(1);  // no workers: nothing runs until waited for
        for (int i = 0; i < 5; ++i)
            tasks.submit([&ran] { ++ran; });
    }
    EXPECT_EQ(ran, 0);
    {
        OrderedTasks tasks(3);
        for (int i = 0; i < 50; ++i)
            tasks.submit([&ran] { ++ran; });
    }
    EXPECT_LE(ran, 50);  // whatever had started finished before the end
}

}  // namespace
}  // namespace korvane
