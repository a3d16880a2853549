/*
 * Passes batches through a ring of slots: the caller fills them with Next and Submit, workers
 * parse them in any order, and one thread consumes them in the order submitted. A single mutex
 * guards slot states, counters and the failure, and a single condition variable announces every
 * change. A slot's state says who may touch its batch, so filling, parsing and consuming run
 * without the lock. Finish waits for the last batch.
 */
#include "parse_pipeline.h"

#include <algorithm>
#include <utility>

namespace {

// Batches per worker in the ring: enough that the reader seldom waits.
constexpr unsigned kSlotsPerWorker = 2;
// Beyond this many workers the reader and the consumer set the pace.
constexpr unsigned kMostWorkers = 8;

}  // namespace

unsigned ParseWorkers()
{
    const unsigned cores = std::thread::hardware_concurrency();
    // Two cores are left for the reader and the consumer: 8 cores give 6 workers, 16 give the cap
    // of 8, and an unknown count, reported as 0, gives 1.
    return std::clamp(cores > 2 ? cores - 2 : 1u, 1u, kMostWorkers);
}

ParsePipeline::ParsePipeline(unsigned workers, Consume consume)
    : m_consume(std::move(consume)), m_slots(std::max(workers, 1u) * kSlotsPerWorker + 2)
{
    try {
        for (unsigned i = 0; i < std::max(workers, 1u); ++i)
            m_threads.emplace_back(&ParsePipeline::Work, this);
        m_threads.emplace_back(&ParsePipeline::ConsumeInOrder, this);
    } catch (...) {
        // The destructor does not run when the constructor throws, and destroying a joinable
        // std::thread ends the program, so the threads already started are joined here.
        Stop();
        throw;
    }
}

ParsePipeline::~ParsePipeline()
{
    Stop();
}

void ParsePipeline::Stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads)
        if (thread.joinable())
            thread.join();
}

LineBatch& ParsePipeline::Next(std::uint64_t firstLine)
{
    std::unique_lock lock(m_mutex);
    Slot& slot = SlotOf(m_filled);
    m_changed.wait(lock, [&] { return slot.state == State::free || m_failure; });
    if (m_failure)
        std::rethrow_exception(m_failure);
    slot.state = State::filling;
    lock.unlock();
    // Clearing needs no lock: neither the workers nor the consumer pick a slot that is in the
    // filling state.
    slot.batch.Clear(firstLine);
    return slot.batch;
}

void ParsePipeline::Submit()
{
    {
        const std::lock_guard lock(m_mutex);
        SlotOf(m_filled).state = State::filled;
        ++m_filled;
    }
    m_changed.notify_all();
}

void ParsePipeline::Finish()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_consumed == m_filled || m_failure; });
    if (m_failure)
        std::rethrow_exception(m_failure);
}

template <class Step>
bool ParsePipeline::RunUnlocked(std::unique_lock<std::mutex>& lock, Step&& step)
{
    lock.unlock();
    try {
        step();
    } catch (...) {
        // The lock is held again on both ways out, as the callers expect. The stored exception is
        // rethrown on the caller's thread by Next or Finish.
        lock.lock();
        m_failure = std::current_exception();
        m_changed.notify_all();
        return false;
    }
    lock.lock();
    return true;
}

void ParsePipeline::Work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        Slot* found = nullptr;
        m_changed.wait(lock, [&] {
            for (Slot& slot : m_slots)
                if (slot.state == State::filled)
                    found = &slot;
            return found || m_stopping;
        });
        if (m_stopping)
            return;
        found->state = State::parsing;
        if (!RunUnlocked(lock, [found] { found->batch.Parse(); }))
            return;
        found->state = State::parsed;
        m_changed.notify_all();
    }
}

void ParsePipeline::ConsumeInOrder()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(
            lock, [&] { return m_stopping || (m_consumed < m_filled && SlotOf(m_consumed).state == State::parsed); });
        if (m_stopping)
            return;
        Slot& slot = SlotOf(m_consumed);
        if (!RunUnlocked(lock, [&] { m_consume(slot.batch); }))
            return;
        // The slot is freed only after the consumer has returned, so Next cannot clear a batch
        // that is still being read.
        slot.state = State::free;
        ++m_consumed;
        m_changed.notify_all();
    }
}
