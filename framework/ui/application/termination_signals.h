#pragma once
// TerminationSignals: SIGTERM and SIGHUP (a logout, `kill`, a closed
// terminal) end the program through its normal exit instead of killing it,
// so that documents are closed and the profile is written.
//
// The signal handler only writes a byte to a socket pair, which is safe in
// a signal handler; the event loop reads it and calls `onSignal`. A signal
// that arrives before the loop runs waits in the socket. One object at a
// time; its destruction puts back the handlers that were there before.

#include <functional>

class QSocketNotifier;

namespace spectrel {

class TerminationSignals {
public:
    // When the socket pair or a handler cannot be set up, the signals keep
    // their default effect.
    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void OnReadable();

    std::function<void()> m_onSignal;
    int m_fds[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace spectrel
