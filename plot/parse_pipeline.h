#pragma once
// ParsePipeline: reads batches of data lines as points on worker threads
// and hands the parsed batches, in file order, to each of its consumers,
// every consumer on a thread of its own that goes at its own pace; so a
// huge spectrum is read in about the time its lines take to be found. A
// fixed ring of batches bounds the memory: the reader waits for a free
// batch when the workers or the slowest consumer fall behind.

#include "line_batch.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class ParsePipeline {
public:
    using Consume = std::function<void(const LineBatch& batch)>;

    // Starts `workers` parsing threads (at least 1) and a thread for each
    // consumer.
    ParsePipeline(unsigned workers, std::vector<Consume> consumers);
    ParsePipeline(const ParsePipeline&) = delete;
    ParsePipeline& operator=(const ParsePipeline&) = delete;
    // Stops every thread (batches not yet consumed are dropped).
    ~ParsePipeline();

    // The batch to fill next, cleared to start at data line `firstLine`;
    // waits while every batch is in use.
    LineBatch& Next(std::uint64_t firstLine);
    // Hands the batch Next answered over to be parsed and consumed.
    void Submit();
    // Waits until every consumer has taken every submitted batch; rethrows
    // what a worker or a consumer threw.
    void Finish();

private:
    // Batch n (from 0, in file order) lives in slot n % slots: filled by
    // the reader while n >= m_filled, parsed by a worker once n < m_filled,
    // consumed once parsed, free again once every consumer has taken it.
    struct Slot {
        LineBatch batch;
        bool parsed = false;
    };

    void Stop();
    void WakeAll();
    // Runs `step` with the lock released; answers false when it threw, the
    // failure then kept for the reader.
    template <class Step>
    bool RunUnlocked(std::unique_lock<std::mutex>& lock, Step&& step);
    void Work();
    void ConsumeInOrder(std::size_t consumer);
    std::uint64_t ConsumedByAll() const;
    Slot& SlotOf(std::uint64_t sequence) { return m_slots[sequence % m_slots.size()]; }

    std::vector<Consume> m_consumers;
    std::vector<Slot> m_slots;
    std::mutex m_mutex;
    std::condition_variable m_work;         // for the workers: a batch submitted
    std::condition_variable m_parsed;       // for the consumers: a batch parsed
    std::condition_variable m_freed;        // for the reader: a batch consumed
    std::uint64_t m_filled = 0;             // batches submitted
    std::uint64_t m_taken = 0;              // batches taken by a worker
    std::vector<std::uint64_t> m_consumed;  // batches taken, per consumer
    bool m_stopping = false;
    std::exception_ptr m_failure;
    std::vector<std::thread> m_threads;
};

// The number of parsing threads for this machine (or as many as
// SPECTREL_THREADS allows, framework/base/lines/thread_count.h), when one
// reader copies the lines to them.
unsigned ParseWorkers();
// The same when the threads read their byte ranges themselves: all those
// threads but the `consumers`' (at least one).
unsigned RangeWorkers(std::size_t consumers);
