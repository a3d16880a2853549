#pragma once
// The one named temporary file a save is writing, removed when the process
// is ended by SIGINT, SIGTERM or SIGHUP, so that an interrupted save leaves
// nothing behind. The signal handler only unlinks the registered name and
// ends the process by the signal's default action (async-signal-safe).

// Makes the three signals remove the registered file; a signal that the
// process ignores (nohup) stays ignored.
void RemoveTemporaryFileOnSignals();

// The name to remove, until Unregister; one at a time (a later one takes
// the place of an earlier one).
void RegisterTemporaryFile(const char* path);
void UnregisterTemporaryFile();

#include <csignal>

// Holds the three signals off while it lives, so that a temporary file is
// created and registered with no moment in between.
class SignalsHeld {
public:
    SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
    ~SignalsHeld();

private:
    sigset_t m_before {};
};
