#pragma once
// ProgressReport: one line of progress on standard error for the tools'
// long work (files done of files given, bytes read of the current input),
// redrawn in place. It shows only on a terminal and only once the work has
// run for a second, so scripts, pipes and quick runs see nothing. The line
// is erased whenever a file ends, so that messages never run into it.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// What the line says. `size` is 0 when the input's length is not known
// (standard input, a pipe).
struct ProgressState {
    std::size_t filesDone = 0;
    std::size_t files = 0;
    std::string_view name;
    std::uint64_t bytesRead = 0;
    std::uint64_t size = 0;
};

// The line for `state`, without line end: "2 of 5 files, a.asc: 412 of
// 1024 MiB (40%)"; the file count is left out for a single input.
std::string ProgressText(const ProgressState& state);

class ProgressReport {
public:
    using Clock = std::chrono::steady_clock;
    // Where the report reads the time: the steady clock, or a test's.
    using Now = std::function<Clock::time_point()>;

    // Reports on the descriptor `fd` when it is a terminal, else never.
    ProgressReport(int fd, std::size_t files, Now now = Clock::now);
    ProgressReport(const ProgressReport&) = delete;
    ProgressReport& operator=(const ProgressReport&) = delete;
    ~ProgressReport();  // erases the line

    bool Enabled() const { return m_enabled; }

    // The input now read; `size` as in ProgressState.
    void BeginFile(std::string_view name, std::uint64_t size);
    void AddBytes(std::size_t count);
    // The input is done (or failed): the line is erased and the file counted.
    void EndFile();

    // Erases the line and counts the file when it goes out of scope, also
    // when a failure unwinds it.
    class FileScope {
    public:
        FileScope(ProgressReport* report, std::string_view name, std::uint64_t size);
        FileScope(const FileScope&) = delete;
        FileScope& operator=(const FileScope&) = delete;
        ~FileScope();

    private:
        ProgressReport* m_report;
    };

private:
    void Tick();
    void Write(const std::string& text) const;
    void Erase();

    int m_fd;
    bool m_enabled;
    Now m_now;
    Clock::time_point m_start;
    Clock::time_point m_lastDraw {};
    bool m_shown = false;
    std::string m_name;
    ProgressState m_state;
};
