/*
 * Keeps one path in static storage and publishes it through an atomic pointer, so that the signal
 * handler can unlink it without the heap or a lock. Registering fills a buffer before storing its
 * address; unregistering stores null. SignalsHeld blocks the same signals in the calling thread.
 */
#include "temporary_file_cleanup.h"

#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

// Two buffers, so that a name is whole before the handler can see it.
std::array<std::array<char, PATH_MAX>, 2> g_names {};
std::atomic<const char*> g_current {nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free);

constexpr std::array<int, 3> kSignals {SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveAndReraise(int signalNumber)
{
    // Taking the name out in the same step keeps a second signal from unlinking it again.
    if (const char* name = g_current.exchange(nullptr))
        ::unlink(name);
    // SA_RESETHAND has restored the default action; SA_NODEFER lets it act now.
    ::raise(signalNumber);
}

}  // namespace

void RemoveTemporaryFileOnSignals()
{
    struct sigaction action {};
    action.sa_handler = RemoveAndReraise;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : kSignals) {
        struct sigaction old {};
        if (::sigaction(signalNumber, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signalNumber, &action, nullptr);
    }
}

void RegisterTemporaryFile(const char* path)
{
    const std::size_t length = std::strlen(path);
    if (length >= PATH_MAX)
        return;
    // Fills the buffer that is not published, so the earlier name stays whole until the store
    // replaces it.
    char* free = g_current.load() == g_names[0].data() ? g_names[1].data() : g_names[0].data();
    std::memcpy(free, path, length + 1);
    g_current.store(free);
}

void UnregisterTemporaryFile()
{
    g_current.store(nullptr);
}

SignalsHeld::SignalsHeld()
{
    sigset_t held;
    sigemptyset(&held);
    for (int signalNumber : kSignals)
        sigaddset(&held, signalNumber);
    ::pthread_sigmask(SIG_BLOCK, &held, &m_before);
}

// Puts back the earlier mask instead of unblocking, so holds may nest.
SignalsHeld::~SignalsHeld()
{
    ::pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
}
