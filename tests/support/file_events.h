#pragma once
// FileEvents: what other processes and threads do to a file or a folder's
// files (opened, read, written), as inotify reports it, so that a test
// waits for the deed rather than for a time.

#include "waits.h"

#include <cstdint>
#include <functional>
#include <string>

class FileEvents {
public:
    // Watches `path` for the inotify `events` (IN_ACCESS, IN_MODIFY, ...);
    // what happened before this is not seen.
    FileEvents(const std::string& path, std::uint32_t events);
    FileEvents(const FileEvents&) = delete;
    FileEvents& operator=(const FileEvents&) = delete;
    ~FileEvents();

    // Waits for the next event, or takes one that came since the last wait.
    testing::AssertionResult Next(const std::string& what,
                                  std::chrono::steady_clock::duration deadline = kHangDeadline);
    // Checks `done` at once and again after each event until it holds.
    testing::AssertionResult WaitFor(const std::function<bool()>& done, const std::string& what,
                                     std::chrono::steady_clock::duration deadline = kHangDeadline);

private:
    // Takes the events that came; false when none came before `end`.
    bool Take(std::chrono::steady_clock::time_point end);

    int m_fd;
    std::string m_path;
};
