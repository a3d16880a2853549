#pragma once
// Monitor: a mutex with conditions to wait on, and a way to give up. The
// threads of a parallel conversion meet in one: a thread changes what the
// mutex guards under a Monitor::Lock and wakes the one thread waiting for
// that change on its condition; Abort wakes every thread to give up (some
// change will never come). The classes that use one hold it as a member and
// mark what it guards with SPECTREL_GUARDED_BY, so that clang checks every
// access (thread_annotations.h).

#include "framework/base/thread_annotations.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

namespace spectrel {

class SPECTREL_CAPABILITY("monitor") Monitor {
public:
    // With `conditions` conditions, numbered from 0.
    explicit Monitor(std::size_t conditions = 1);
    Monitor(const Monitor&) = delete;
    Monitor& operator=(const Monitor&) = delete;

    // Holds the monitor's mutex while it lives.
    class SPECTREL_SCOPED_CAPABILITY Lock {
    public:
        explicit Lock(Monitor& monitor) SPECTREL_ACQUIRE(monitor) : m_monitor(monitor) { monitor.m_mutex.lock(); }
        ~Lock() SPECTREL_RELEASE() { m_monitor.m_mutex.unlock(); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        Monitor& m_monitor;
    };

    // Waits, with the mutex given up meanwhile, until `condition` is
    // woken (or spuriously): the caller checks again what it waits for.
    // Throws ChunkCancelled (chunk_runner.h) once Abort was called, before
    // waiting too.
    void Wait(std::size_t condition) SPECTREL_REQUIRES(this);
    // Wakes the threads waiting on `condition` (its users keep that to one
    // thread at a time); the change they wait for was made under the lock.
    void Wake(std::size_t condition) { m_conditions[condition].notify_all(); }
    // Makes every Wait throw ChunkCancelled from now on, waking all.
    void Abort() SPECTREL_EXCLUDES(this);

private:
    std::mutex m_mutex;
    std::vector<std::condition_variable> m_conditions;
    bool m_aborted SPECTREL_GUARDED_BY(this) = false;
};

}  // namespace spectrel
