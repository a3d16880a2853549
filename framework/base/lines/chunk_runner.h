#pragma once
// Running the chunks of a file on several threads.

#include <cstddef>
#include <functional>

namespace spectrel {

// Thrown by the work of a chunk that gives up because another chunk failed;
// RunChunks never rethrows it.
struct ChunkCancelled {};

// Runs work(k) for k = 0 .. count - 1 on up to `threads` threads, this
// thread among them; the chunks are begun in increasing order. Once a chunk
// has failed, no further chunk is begun. When all have ended, rethrows the
// failure of the lowest chunk that failed other than by ChunkCancelled.
// Fewer threads run when the system has no more to give.
void RunChunks(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& work);

}  // namespace spectrel
