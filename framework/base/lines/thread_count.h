#pragma once
// How many threads a parallel load or conversion uses: the value of the
// environment variable SPECTREL_THREADS when it is a whole number from 1
// up (1 turns the parallel reading off), else the machine's hardware
// threads, at most kMaxThreads: beyond that the memory bus, not the cores,
// sets the pace.

#include <cstddef>

namespace spectrel {

inline constexpr std::size_t kMaxThreads = 16;
inline constexpr std::size_t kMaxThreadSetting = 256;  // what the variable may ask for
inline constexpr const char* kThreadsVariable = "SPECTREL_THREADS";

// From the environment and the machine.
std::size_t DefaultThreadCount();

// The rule itself: `setting` is the variable's value (null when unset),
// `hardware` what std::thread::hardware_concurrency answers (0: unknown).
std::size_t ThreadCountFor(const char* setting, unsigned hardware);

}  // namespace spectrel
