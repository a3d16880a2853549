// The pool's calls: each part runs once, on the pool's threads and the
// caller's, call after call, never on one thread twice at once, none after
// its call ended; a failure comes back to the caller.

#include "framework/base/lines/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

using spectrel::WorkerPool;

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
