#pragma once
// BrokenPipeGuard: while it lives, a write to a FIFO or socket whose reader
// has gone fails with EPIPE instead of ending the process by SIGPIPE; the
// SIGPIPE such a write raises is taken back before the guard ends. A save
// into a FIFO must never end the program.

#include <csignal>

class BrokenPipeGuard {
public:
    BrokenPipeGuard();
    BrokenPipeGuard(const BrokenPipeGuard&) = delete;
    BrokenPipeGuard& operator=(const BrokenPipeGuard&) = delete;
    ~BrokenPipeGuard();

private:
    sigset_t m_before {};
    bool m_wasPending = false;  // a SIGPIPE of someone else's, left alone
};
