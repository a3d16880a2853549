/*
 * Shares numbered chunks of work among the calling thread and its helpers through one atomic
 * counter. A failure raises a flag that keeps further chunks from being taken. Exceptions wait in
 * a slot per chunk until the helpers are joined, and the first slot filled is rethrown.
 */
#include "chunk_runner.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace spectrel {

void RunChunks(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& work)
{
    std::vector<std::exception_ptr> failures(count);
    std::atomic<std::size_t> next {0};
    std::atomic<bool> failed {false};
    const auto runner = [&] {
        // The flag is tested before a number is taken, so a chunk once taken is run.
        for (std::size_t k; !failed.load(std::memory_order_relaxed) && (k = next.fetch_add(1)) < count;) {
            try {
                work(k);
            } catch (const ChunkCancelled&) {
                failed = true;
            } catch (...) {
                // Each k is handed out once, so no two threads write the same slot.
                failures[k] = std::current_exception();
                failed = true;
            }
        }
    };
    std::vector<std::jthread> helpers;
    const std::size_t wanted = std::min(threads, count);
    try {
        for (std::size_t i = 1; i < wanted; ++i)
            helpers.emplace_back(runner);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones running share the chunks.
    }
    runner();
    helpers.clear();  // joins
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

}  // namespace spectrel
