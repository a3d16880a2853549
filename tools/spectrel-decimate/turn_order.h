#pragma once
// Taking turns in a fixed order across threads: the parts of a parallel
// conversion finish (write their output, print their messages) in input
// order, whichever thread gets to them first.

#include <condition_variable>
#include <cstddef>
#include <mutex>

class TurnOrder {
public:
    // Blocks until turn `k` has come (turns 0 .. k - 1 have ended). Throws
    // spectrel::ChunkCancelled once Abort was called.
    void Await(std::size_t k);
    // Ends the current turn: the next one may go.
    void End();
    // Wakes every waiting thread to give up: some turn will never come.
    void Abort();

protected:
    // Blocks until `ready()` holds (checked under the lock), or throws
    // ChunkCancelled when aborted. For waits of derived classes.
    template <class Ready>
    void AwaitWhile(Ready ready)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_aborted || ready(); });
        if (m_aborted)
            ThrowCancelled();
    }
    // Runs `change` under the lock and wakes the waiting threads.
    template <class Change>
    void Announce(Change change)
    {
        {
            const std::lock_guard lock(m_mutex);
            change();
        }
        m_changed.notify_all();
    }

private:
    [[noreturn]] static void ThrowCancelled();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_turn = 0;
    bool m_aborted = false;
};
