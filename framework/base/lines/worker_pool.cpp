#include "worker_pool.h"

#include <sched.h>
#include <system_error>

namespace spectrel {

namespace {

// Keeps this thread to `processor`; where the system refuses, the thread
// runs anywhere, as before.
void KeepTo(int processor)
{
    if (processor < 0 || processor >= CPU_SETSIZE)
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(processor, &set);
    ::sched_setaffinity(0, sizeof set, &set);
}

}  // namespace

std::vector<int> ThisThreadsProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> allowed;
    if (::sched_getaffinity(0, sizeof set, &set) != 0)
        return allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set))
            allowed.push_back(cpu);
    return allowed;
}

std::vector<int> WorkerProcessors(const std::vector<int>& allowed, std::size_t workers)
{
    if (workers == 0 || allowed.size() < workers + 1)
        return {};
    return std::vector<int>(allowed.begin() + 1, allowed.begin() + 1 + static_cast<std::ptrdiff_t>(workers));
}

WorkerPool::WorkerPool(std::size_t threads)
{
    const std::size_t workers = threads > 0 ? threads - 1 : 0;
    const std::vector<int> processors = WorkerProcessors(ThisThreadsProcessors(), workers);
    try {
        for (std::size_t i = 0; i < workers; ++i)
            m_workers.emplace_back(
                [this, i, processor = processors.empty() ? -1 : processors[i]] { Serve(i, processor); });
    } catch (const std::system_error&) {
        // No more threads to be had: the ones started share the parts.
    }
}

WorkerPool::~WorkerPool()
{
    m_stopping = true;
    m_generation.fetch_add(1);
    m_generation.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

void WorkerPool::Call::RunParts(std::size_t thread)
{
    for (std::size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < parts;) {
        try {
            (*work)(k, thread);
        } catch (...) {
            failures[k] = std::current_exception();
        }
    }
}

void WorkerPool::Serve(std::size_t worker, int processor)
{
    KeepTo(processor);
    std::uint32_t served = 0;
    for (;;) {
        m_generation.wait(served);
        served = m_generation.load();
        if (m_stopping)
            return;
        m_joined.fetch_add(1);
        if (Call* call = m_call.load())
            call->RunParts(1 + worker);
        // The last thread out wakes the caller, if it waits.
        if (m_joined.fetch_sub(1) == 1)
            m_joined.notify_one();
    }
}

void WorkerPool::Run(std::size_t parts, const Work& work, const std::function<void()>& meanwhile)
{
    Call call;
    call.work = &work;
    call.parts = parts;
    call.failures.resize(parts);
    std::exception_ptr meanwhileFailure;
    const auto runMeanwhile = [&] {
        if (!meanwhile)
            return;
        try {
            meanwhile();
        } catch (...) {
            meanwhileFailure = std::current_exception();
        }
    };
    // Too little to share: on this thread alone.
    if (parts <= 1 || m_workers.empty()) {
        runMeanwhile();
        call.RunParts(0);
    } else {
        m_call = &call;
        m_generation.fetch_add(1);
        m_generation.notify_all();
        runMeanwhile();
        call.RunParts(0);
        // Every part is taken: closed to threads that wake from now on, and
        // over once those that joined have ended theirs.
        m_call = nullptr;
        for (std::uint32_t joined; (joined = m_joined.load()) != 0;)
            m_joined.wait(joined);
    }
    if (meanwhileFailure)
        std::rethrow_exception(meanwhileFailure);
    for (const std::exception_ptr& failure : call.failures)
        if (failure)
            std::rethrow_exception(failure);
}

}  // namespace spectrel
