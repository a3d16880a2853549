#include "worker_pool.h"

#include <system_error>

namespace spectrel {

namespace {

constexpr std::size_t kCallerWaits = 0;

std::size_t WorkerWaits(std::size_t worker)
{
    return 1 + worker;
}

}  // namespace

WorkerPool::WorkerPool(std::size_t threads) : m_monitor(std::max<std::size_t>(threads, 1))
{
    try {
        for (std::size_t i = 0; i + 1 < threads; ++i)
            m_workers.emplace_back([this, i] { Serve(i); });
    } catch (const std::system_error&) {
        // No more threads to be had: the ones started share the parts.
    }
}

WorkerPool::~WorkerPool()
{
    {
        Monitor::Lock lock(m_monitor);
        m_stopping = true;
    }
    for (std::size_t i = 0; i < m_workers.size(); ++i)
        m_monitor.Wake(WorkerWaits(i));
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

void WorkerPool::Serve(std::size_t worker)
{
    std::uint64_t served = 0;
    for (;;) {
        Call* call = nullptr;
        {
            Monitor::Lock lock(m_monitor);
            while (m_generation == served && !m_stopping)
                m_monitor.Wait(WorkerWaits(worker));
            if (m_stopping)
                return;
            served = m_generation;
            // A call whose parts were all taken before this thread woke is
            // over for it (and may be gone): it joins only one still open,
            // so that the caller waits for no thread slow to wake.
            if (!m_call)
                continue;
            call = m_call;
            ++m_busy;
        }
        call->RunParts(1 + worker);
        Monitor::Lock lock(m_monitor);
        if (--m_busy == 0)
            m_monitor.Wake(kCallerWaits);
    }
}

void WorkerPool::Run(std::size_t parts, const Work& work)
{
    Call call;
    call.work = &work;
    call.parts = parts;
    call.failures.resize(parts);
    // Too little to share: on this thread alone.
    if (parts <= 1 || m_workers.empty()) {
        call.RunParts(0);
    } else {
        {
            Monitor::Lock lock(m_monitor);
            m_call = &call;
            ++m_generation;
        }
        for (std::size_t i = 0; i < m_workers.size(); ++i)
            m_monitor.Wake(WorkerWaits(i));
        call.RunParts(0);
        // Every part is taken: closed to threads that wake from now on, and
        // over once those that joined have ended theirs.
        Monitor::Lock lock(m_monitor);
        m_call = nullptr;
        while (m_busy > 0)
            m_monitor.Wait(kCallerWaits);
    }
    for (const std::exception_ptr& failure : call.failures)
        if (failure)
            std::rethrow_exception(failure);
}

}  // namespace spectrel
