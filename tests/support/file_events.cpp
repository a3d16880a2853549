/*
 * Lets a test wait on inotify events. The constructor sets the watch, so it must run before the
 * deed that is awaited. Next and WaitFor both go through Take, which empties the queue or sleeps
 * in WaitReady until the end time.
 */
#include "file_events.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

testing::AssertionResult TimedOut(const std::string& what, const std::string& path,
                                  std::chrono::steady_clock::duration deadline)
{
    return testing::AssertionFailure() << "still waiting for " << what << " (" << path << ") after "
                                       << std::chrono::duration_cast<std::chrono::seconds>(deadline).count() << " s";
}

}  // namespace

FileEvents::FileEvents(const std::string& path, std::uint32_t events)
    : m_fd(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)), m_path(path)
{
    // A failure is recorded but construction goes on; with a descriptor of -1 the read in Take
    // fails and the waits end at once.
    EXPECT_GE(m_fd, 0) << "inotify: " << std::strerror(errno);
    EXPECT_GE(::inotify_add_watch(m_fd, path.c_str(), events), 0) << path << ": " << std::strerror(errno);
}

FileEvents::~FileEvents()
{
    ::close(m_fd);
}

testing::AssertionResult FileEvents::Next(const std::string& what, std::chrono::steady_clock::duration deadline)
{
    if (!Take(std::chrono::steady_clock::now() + deadline))
        return TimedOut(what, m_path, deadline);
    return testing::AssertionSuccess();
}

testing::AssertionResult FileEvents::WaitFor(const std::function<bool()>& done, const std::string& what,
                                             std::chrono::steady_clock::duration deadline)
{
    // One end time covers the whole wait, so a stream of unrelated events cannot prolong it.
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done())
        if (!Take(end))
            return TimedOut(what, m_path, deadline);
    return testing::AssertionSuccess();
}

bool FileEvents::Take(std::chrono::steady_clock::time_point end)
{
    // Whatever the events are: the caller checks what it waits for.
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        // One read can take several queued events, and they then count as one for Next.
        if (::read(m_fd, buffer, sizeof buffer) > 0)
            return true;
        if (errno != EAGAIN && errno != EINTR)
            return false;
        const auto left = end - std::chrono::steady_clock::now();
        // Time that has run out must not reach poll, where a negative timeout means waiting
        // without end.
        if (left <= left.zero() || !WaitReady(m_fd, POLLIN, left))
            return false;
    }
}
