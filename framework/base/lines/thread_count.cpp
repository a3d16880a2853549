/*
 * Turns the environment's setting, or failing that the hardware count, into a number of threads
 * that is at least 1.
 */
#include "thread_count.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace spectrel {

std::size_t ThreadCountFor(const char* setting, unsigned hardware)
{
    if (setting) {
        std::size_t value = 0;
        const char* end = setting + std::strlen(setting);
        const auto [stop, error] = std::from_chars(setting, end, value);
        // "8x" stops before the end and is refused; "500" is accepted and gives 256.
        if (error == std::errc() && stop == end && value >= 1)
            return std::min(value, kMaxThreadSetting);
    }
    // An unknown count of 0 becomes 1, and 64 becomes 16.
    return std::clamp<std::size_t>(hardware, 1, kMaxThreads);
}

std::size_t DefaultThreadCount()
{
    return ThreadCountFor(std::getenv(kThreadsVariable), std::thread::hardware_concurrency());
}

}  // namespace spectrel
