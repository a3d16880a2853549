#include "monitor.h"

#include "chunk_runner.h"

namespace spectrel {

Monitor::Monitor(std::size_t conditions) : m_conditions(conditions) {}

void Monitor::Wait(std::size_t condition)
{
    if (m_aborted)
        throw ChunkCancelled();
    {
        // The lock is the caller's: it is held again when this returns.
        std::unique_lock lock(m_mutex, std::adopt_lock);
        m_conditions[condition].wait(lock);
        lock.release();
    }
    if (m_aborted)
        throw ChunkCancelled();
}

void Monitor::Abort()
{
    {
        const Lock lock(*this);
        m_aborted = true;
    }
    for (std::condition_variable& condition : m_conditions)
        condition.notify_all();
}

}  // namespace spectrel
