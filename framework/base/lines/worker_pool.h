#pragma once
// WorkerPool: threads started once that share the parts of one call at a
// time with the calling thread, for work of a few milliseconds, too short
// to start threads for at each call (a plot's trace after a zoom). Between
// calls the threads wait and touch nothing; they are joined when the pool
// goes.
//
// When the process may run on at least as many processors as the pool
// has threads (the caller's among them), each started thread keeps to one
// processor of its own, the first one left to the caller. Threads woken
// together are otherwise often put on one processor, where one waits out
// the other's time slice (half a millisecond and more, longer than a
// whole call).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <thread>
#include <vector>

namespace spectrel {

// The processors the calling thread may run on, in their order (none when
// the system does not tell).
std::vector<int> ThisThreadsProcessors();

// The processor each of `workers` started threads keeps to, from
// `allowed` (those the process may run on, in their order): the second
// for the first thread, and so on. None when there are fewer than
// workers + 1, so that the caller has one to itself.
std::vector<int> WorkerProcessors(const std::vector<int>& allowed, std::size_t workers);

class WorkerPool {
public:
    // `threads` in all, the caller's among them: threads - 1 are started
    // (fewer when the system has no more to give).
    explicit WorkerPool(std::size_t threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The threads a call runs on, the caller's among them.
    std::size_t Threads() const { return m_workers.size() + 1; }

    // Runs work(k, thread) for k = 0 .. parts - 1 on the pool's threads and
    // this one, and returns when all have ended; the parts are begun in
    // increasing order, each by whichever thread is free, `thread` (0 ..
    // Threads() - 1) telling which one runs it, so that work may keep
    // something per thread. Rethrows the failure of the lowest part that
    // failed (the others still run). One call at a time: a pool belongs to
    // one thread. `meanwhile` (may be empty), when given, runs once on this
    // thread first, while the others begin the parts: work of the caller's
    // own that needs none of theirs. Its failure is rethrown once the parts
    // have all ended, before theirs.
    using Work = std::function<void(std::size_t part, std::size_t thread)>;
    void Run(std::size_t parts, const Work& work, const std::function<void()>& meanwhile = {});

private:
    // One call's parts: handed out by a counter, failures by part.
    struct Call {
        const Work* work = nullptr;
        std::size_t parts = 0;
        std::atomic<std::size_t> next {0};
        std::vector<std::exception_ptr> failures;

        void RunParts(std::size_t thread);
    };

    // `processor`: the one the thread keeps to, or -1 for any.
    void Serve(std::size_t worker, int processor);

    // The threads meet in atomics alone, so that a call wakes all waiting
    // threads at once (one wake of `m_generation`) and a thread that wakes
    // late costs the caller nothing. A thread joins the open call by
    // counting itself into `m_joined` and then finding `m_call` set; the
    // caller closes it by clearing `m_call` and then waits for `m_joined`
    // to come to 0. Either order of the two threads' steps leaves no thread
    // in a call that has ended (both steps are sequentially consistent).
    std::atomic<std::uint32_t> m_generation {0};  // counts the calls, and the stop
    std::atomic<Call*> m_call {nullptr};          // the open call
    std::atomic<std::uint32_t> m_joined {0};      // threads in a call
    std::atomic<bool> m_stopping {false};
    std::vector<std::thread> m_workers;
};

}  // namespace spectrel
