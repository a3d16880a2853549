// The pool's calls: each part runs once, on the pool's threads and the
// caller's, call after call, never on one thread twice at once, none after
// its call ended; the caller's own work runs meanwhile; a failure comes
// back to the caller. The started threads each keep to a processor of
// their own where there are enough.

#include "framework/base/lines/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using spectrel::ThisThreadsProcessors;
using spectrel::WorkerPool;
using spectrel::WorkerProcessors;

namespace {

// The processors each thread of `pool` may run on, by thread: one call
// whose parts each wait until every thread has one, so that each thread
// runs exactly one.
std::vector<std::vector<int>> ProcessorsByThread(WorkerPool& pool)
{
    const std::size_t threads = pool.Threads();
    std::vector<std::vector<int>> found(threads);
    std::atomic<std::size_t> started {0};
    pool.Run(threads, [&](std::size_t, std::size_t thread) {
        found[thread] = ThisThreadsProcessors();
        started.fetch_add(1);
        started.notify_all();
        for (std::size_t now; (now = started.load()) < threads;)
            started.wait(now);
    });
    return found;
}

}  // namespace

TEST(WorkerPool, GivesEachStartedThreadAProcessorOfItsOwnWhereThereAreEnough)
{
    struct Case {
        std::vector<int> allowed;
        std::size_t workers;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{0, 1, 2, 3}, 3, {1, 2, 3}},
        {{0, 1, 2, 3, 4, 5}, 2, {1, 2}},
        {{4, 5, 9, 12}, 3, {5, 9, 12}},  // a process kept to some processors
        {{0, 1, 2, 3}, 4, {}},           // the caller would share one
        {{0}, 1, {}},
        {{0, 1}, 0, {}},
        {{}, 2, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkerProcessors(c.allowed, c.workers), c.expected)
            << c.allowed.size() << " processors, " << c.workers << " threads";
}

TEST(WorkerPool, StartedThreadsKeepToTheirProcessorsAndTheCallerToNone)
{
    const std::vector<int> allowed = ThisThreadsProcessors();
    ASSERT_FALSE(allowed.empty());
    if (allowed.size() >= 2) {
        WorkerPool pool(std::min<std::size_t>(allowed.size(), 4));
        const std::vector<std::vector<int>> found = ProcessorsByThread(pool);
        EXPECT_EQ(found[0], allowed) << "the caller is left as it was";
        std::set<int> taken;
        for (std::size_t thread = 1; thread < found.size(); ++thread) {
            ASSERT_EQ(found[thread].size(), 1u) << "thread " << thread;
            EXPECT_EQ(found[thread].front(), allowed[thread]) << "thread " << thread;
            taken.insert(found[thread].front());
        }
        EXPECT_EQ(taken.size(), found.size() - 1);
    }
    // More threads than processors: each may run anywhere.
    WorkerPool crowded(allowed.size() + 1);
    for (const std::vector<int>& processors : ProcessorsByThread(crowded))
        EXPECT_EQ(processors, allowed);
}

TEST(WorkerPool, RunsEachPartOnceInEveryCall)
{
    for (const std::size_t threads : {1u, 2u, 7u}) {
        WorkerPool pool(threads);
        EXPECT_EQ(pool.Threads(), threads);
        // Calls of every size, back to back: no call sees a part of another.
        for (std::size_t parts = 0; parts <= 40; ++parts) {
            std::vector<std::atomic<int>> runs(parts);
            std::vector<std::atomic<int>> running(threads);  // parts under way on each thread
            std::atomic<bool> overlapped {false};
            pool.Run(parts, [&](std::size_t k, std::size_t thread) {
                ASSERT_LT(thread, threads);
                overlapped = overlapped || running[thread].fetch_add(1) != 0;
                runs[k].fetch_add(1);
                running[thread].fetch_sub(1);
            });
            EXPECT_FALSE(overlapped);
            for (std::size_t k = 0; k < parts; ++k)
                ASSERT_EQ(runs[k].load(), 1) << threads << " threads, part " << k << " of " << parts;
        }
    }
}

// Calls so short that most threads wake after their parts were all taken:
// a thread slow to wake joins no later call with a part of an earlier one,
// and every call's parts each run once.
TEST(WorkerPool, ThreadsSlowToWakeTakeNoPartOfAnEndedCall)
{
    WorkerPool pool(7);
    std::atomic<int> current {0};
    std::atomic<bool> stale {false};
    for (int call = 0; call < 3000; ++call) {
        current = call;
        const std::size_t parts = 2 + static_cast<std::size_t>(call % 3);
        std::vector<std::atomic<int>> runs(parts);
        pool.Run(parts, [&, call](std::size_t k, std::size_t) {
            stale = stale || current.load() != call;
            runs[k].fetch_add(1);
        });
        for (std::size_t k = 0; k < parts; ++k)
            ASSERT_EQ(runs[k].load(), 1) << "call " << call << ", part " << k;
    }
    EXPECT_FALSE(stale);
}

TEST(WorkerPool, GivesBackTheLowestFailureAfterAllPartsRan)
{
    WorkerPool pool(4);
    std::atomic<int> ran {0};
    try {
        pool.Run(30, [&ran](std::size_t k, std::size_t) {
            ran.fetch_add(1);
            if (k == 11 || k == 23)
                throw std::runtime_error("part " + std::to_string(k));
        });
        FAIL() << "no failure came back";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), "part 11");
    }
    EXPECT_EQ(ran.load(), 30);
    // The pool serves on after a failure.
    std::atomic<int> after {0};
    pool.Run(5, [&after](std::size_t, std::size_t) { after.fetch_add(1); });
    EXPECT_EQ(after.load(), 5);
}

// The caller's own work runs once, on its thread, while the others begin
// the parts (a part begins on another thread before it ends), and on a
// pool too small to share or a call too small for it, all the same.
TEST(WorkerPool, RunsTheCallersOwnWorkMeanwhileOnce)
{
    for (const std::size_t threads : {1u, 4u}) {
        for (const std::size_t parts : {0u, 1u, 8u}) {
            SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(parts) + " parts");
            WorkerPool pool(threads);
            const bool shared = threads > 1 && parts > 1;
            std::mutex mutex;
            std::condition_variable begun;
            bool otherBegan = false;
            int meanwhileRuns = 0;
            bool meanwhileSawOther = false;
            std::vector<std::atomic<int>> runs(parts);
            const std::thread::id caller = std::this_thread::get_id();
            pool.Run(
                parts,
                [&](std::size_t k, std::size_t thread) {
                    runs[k].fetch_add(1);
                    if (thread != 0) {
                        std::lock_guard<std::mutex> lock(mutex);
                        otherBegan = true;
                        begun.notify_all();
                    }
                },
                [&] {
                    EXPECT_EQ(std::this_thread::get_id(), caller);
                    ++meanwhileRuns;
                    // A generous bound, should no other thread ever begin.
                    std::unique_lock<std::mutex> lock(mutex);
                    if (shared)
                        meanwhileSawOther = begun.wait_for(lock, std::chrono::seconds(30), [&] { return otherBegan; });
                });
            EXPECT_EQ(meanwhileRuns, 1);
            EXPECT_EQ(meanwhileSawOther, shared);
            for (std::size_t k = 0; k < parts; ++k)
                EXPECT_EQ(runs[k].load(), 1) << "part " << k;
        }
    }
}

TEST(WorkerPool, GivesBackTheCallersOwnFailureAfterAllPartsRan)
{
    WorkerPool pool(4);
    std::atomic<int> ran {0};
    EXPECT_THROW(
        pool.Run(
            30, [&ran](std::size_t, std::size_t) { ran.fetch_add(1); }, [] { throw std::runtime_error("meanwhile"); }),
        std::runtime_error);
    EXPECT_EQ(ran.load(), 30);
    std::atomic<int> after {0};
    pool.Run(5, [&after](std::size_t, std::size_t) { after.fetch_add(1); });
    EXPECT_EQ(after.load(), 5);
}
