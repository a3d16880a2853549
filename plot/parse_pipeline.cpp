/*
 * Passes batches round a ring between one filling thread, the parsing workers and the consumers,
 * under one mutex that is let go while a batch is parsed or consumed. Batch numbers only grow, and
 * the counts of those submitted, taken and consumed tell who may use a slot. The reader calls
 * Next, fills the batch, calls Submit, and repeats; Finish then waits for the consumers and
 * rethrows a failure.
 */
#include "parse_pipeline.h"

#include "framework/base/lines/thread_count.h"

#include <algorithm>
#include <utility>

namespace {

// Batches per worker in the ring: enough that the reader seldom waits.
constexpr unsigned kSlotsPerWorker = 2;
// Beyond this many workers the reader and the consumer set the pace.
constexpr unsigned kMostWorkers = 8;

}  // namespace

// The threads to be had: SPECTREL_THREADS, else the machine's.
unsigned ParseWorkers()
{
    const std::size_t cores = spectrel::DefaultThreadCount();
    // Two cores are kept back from parsing where there are more: 8 cores give 6 workers, 2 give 1,
    // 16 give 8.
    return static_cast<unsigned>(std::clamp<std::size_t>(cores > 2 ? cores - 2 : 1, 1, kMostWorkers));
}

unsigned RangeWorkers(std::size_t consumers)
{
    const std::size_t cores = spectrel::DefaultThreadCount();
    return static_cast<unsigned>(cores > consumers + 1 ? cores - consumers : 1);
}

ParsePipeline::ParsePipeline(unsigned workers, std::vector<Consume> consumers)
    : m_consumers(std::move(consumers)), m_slots(std::max(workers, 1u) * kSlotsPerWorker + 2),
      m_consumed(m_consumers.size(), 0)
{
    try {
        for (unsigned i = 0; i < std::max(workers, 1u); ++i)
            m_threads.emplace_back(&ParsePipeline::Work, this);
        for (std::size_t i = 0; i < m_consumers.size(); ++i)
            m_threads.emplace_back(&ParsePipeline::ConsumeInOrder, this, i);
    } catch (...) {
        // The destructor does not run when the constructor throws, and destroying a joinable
        // thread ends the program, so the threads already started are joined here.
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
        // Set under the mutex, so that no thread can test its condition, miss the flag and then
        // sleep through the wake-up.
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    WakeAll();
    for (std::thread& thread : m_threads)
        if (thread.joinable())
            thread.join();
}

void ParsePipeline::WakeAll()
{
    m_work.notify_all();
    m_parsed.notify_all();
    m_freed.notify_all();
}

LineBatch& ParsePipeline::Next(std::uint64_t firstLine)
{
    std::unique_lock lock(m_mutex);
    m_freed.wait(lock, [&] { return m_filled - ConsumedByAll() < m_slots.size() || m_failure; });
    if (m_failure)
        std::rethrow_exception(m_failure);
    Slot& slot = SlotOf(m_filled);
    // Reset before Submit raises m_filled, or a consumer could take the slot's former batch for
    // the new one.
    slot.parsed = false;
    lock.unlock();
    slot.batch.Clear(firstLine);
    return slot.batch;
}

void ParsePipeline::Submit()
{
    {
        const std::lock_guard lock(m_mutex);
        ++m_filled;
    }
    m_work.notify_one();
}

void ParsePipeline::Finish()
{
    std::unique_lock lock(m_mutex);
    m_freed.wait(lock, [&] { return ConsumedByAll() == m_filled || m_failure; });
    if (m_failure)
        std::rethrow_exception(m_failure);
}

// The lock is held again on either return, so the callers may touch the counts at once.
template <class Step>
bool ParsePipeline::RunUnlocked(std::unique_lock<std::mutex>& lock, Step&& step)
{
    lock.unlock();
    try {
        step();
    } catch (...) {
        lock.lock();
        m_failure = std::current_exception();
        WakeAll();
        return false;
    }
    lock.lock();
    return true;
}

// Batches are parsed in the order they were filled, so that the one the
// consumer waits for is always among the first done.
void ParsePipeline::Work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_work.wait(lock, [&] { return m_taken < m_filled || m_stopping; });
        if (m_stopping)
            return;
        Slot& slot = SlotOf(m_taken++);
        if (!RunUnlocked(lock, [&slot] { slot.batch.Parse(); }))
            return;
        slot.parsed = true;
        // All are woken, as each consumer may be waiting for this same batch.
        m_parsed.notify_all();
    }
}

std::uint64_t ParsePipeline::ConsumedByAll() const
{
    // With consumers at 7 and 4 this gives 4: the slowest decides when a slot is free. The caller
    // holds the mutex.
    return m_consumed.empty() ? m_filled : *std::min_element(m_consumed.begin(), m_consumed.end());
}

void ParsePipeline::ConsumeInOrder(std::size_t consumer)
{
    std::uint64_t& consumed = m_consumed[consumer];
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_parsed.wait(lock, [&] { return m_stopping || (consumed < m_filled && SlotOf(consumed).parsed); });
        if (m_stopping)
            return;
        Slot& slot = SlotOf(consumed);
        if (!RunUnlocked(lock, [&] { m_consumers[consumer](slot.batch); }))
            return;
        ++consumed;
        m_freed.notify_one();
    }
}
