#pragma once
// Taking turns in a fixed order across threads: the parts of a parallel
// conversion finish (write their output, print their messages) in input
// order, whichever thread gets to them first.

#include "framework/base/lines/monitor.h"
#include "framework/base/thread_annotations.h"

#include <cstddef>

class TurnOrder {
public:
    // For at most `threads` turns awaited at once, each woken alone.
    explicit TurnOrder(std::size_t threads);

    // Blocks until turn `k` has come (turns 0 .. k - 1 have ended). Throws
    // spectrel::ChunkCancelled once Abort was called.
    void Await(std::size_t k);
    // Ends the current turn: the next one may go.
    void End();
    // Wakes every waiting thread to give up: some turn will never come.
    void Abort() { m_monitor.Abort(); }

private:
    std::size_t m_slots;
    spectrel::Monitor m_monitor;
    std::size_t m_turn SPECTREL_GUARDED_BY(m_monitor) = 0;
};
