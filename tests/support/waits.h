#pragma once
// Waiting in tests for what another process or thread does. Tests wait for
// events (a descriptor made ready, a file event, a process's end); what no
// event announces is re-checked here, the one place that pauses.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

// How long a test waits for another process or thread before it takes it for
// hung: far longer than any of them takes on a loaded machine.
inline constexpr std::chrono::seconds kHangDeadline {60};

// Waits until the descriptor `fd` is ready for the poll `events`; false
// once `deadline` has passed.
bool WaitReady(int fd, short events, std::chrono::steady_clock::duration deadline = kHangDeadline);

// Checks `done` until it holds, with a short pause between checks; fails,
// naming `what`, once `deadline` has passed.
testing::AssertionResult WaitUntil(const std::function<bool()>& done, const std::string& what,
                                   std::chrono::steady_clock::duration deadline = kHangDeadline);
