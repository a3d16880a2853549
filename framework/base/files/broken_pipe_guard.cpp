/*
 * Holds SIGPIPE back in the calling thread for the guard's lifetime and, when it ends, takes back
 * one that arrived meanwhile.
 */
#include "broken_pipe_guard.h"

#include <cerrno>
#include <ctime>

namespace {

sigset_t PipeSignal()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    return set;
}

bool PipeSignalPending()
{
    sigset_t pending;
    sigemptyset(&pending);
    return ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
}

}  // namespace

BrokenPipeGuard::BrokenPipeGuard()
{
    const sigset_t pipe = PipeSignal();
    ::pthread_sigmask(SIG_BLOCK, &pipe, &m_before);
    m_wasPending = PipeSignalPending();
}

BrokenPipeGuard::~BrokenPipeGuard()
{
    // The signal must be taken while it is still blocked: putting the old mask back first could
    // deliver it and end the process.
    if (!m_wasPending && PipeSignalPending()) {
        const sigset_t pipe = PipeSignal();
        const timespec noWait {0, 0};
        const int saved = errno;
        while (::sigtimedwait(&pipe, nullptr, &noWait) < 0 && errno == EINTR) {
        }
        errno = saved;
    }
    ::pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
}
