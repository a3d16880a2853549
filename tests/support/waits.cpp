/*
 * Waits with a deadline, either in poll for a descriptor or by testing a condition again after
 * short sleeps.
 */
#include "waits.h"

#include <poll.h>
#include <thread>

namespace {

// Short enough not to slow a test down, long enough not to spin.
constexpr auto kPause = std::chrono::milliseconds(10);

}  // namespace

bool WaitReady(int fd, short events, std::chrono::steady_clock::duration deadline)
{
    pollfd ready {fd, events, 0};
    // Rounded up, so that 0.4 ms becomes 1 and not 0, which would not wait.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline);
    return ::poll(&ready, 1, static_cast<int>(wait.count())) == 1;
}

testing::AssertionResult WaitUntil(const std::function<bool()>& done, const std::string& what,
                                   std::chrono::steady_clock::duration deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    // The condition is tested before the clock, so it gets one test even with a deadline of zero
    // and another after the last sleep.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return testing::AssertionFailure()
                   << "still waiting for " << what << " after "
                   << std::chrono::duration_cast<std::chrono::seconds>(deadline).count() << " s";
        std::this_thread::sleep_for(kPause);
    }
    return testing::AssertionSuccess();
}
