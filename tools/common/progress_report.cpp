#include "progress_report.h"

#include <cstdio>
#include <unistd.h>
#include <utility>

namespace {

// Nothing shows before the work has run this long, and the line is redrawn
// at most this often.
constexpr auto kQuietTime = std::chrono::seconds(1);
constexpr auto kRedrawTime = std::chrono::milliseconds(100);

constexpr double kMiB = 1024.0 * 1024.0;

// Erases from the cursor to the end of the line.
constexpr std::string_view kEraseToEnd = "\033[K";

std::string MiB(std::uint64_t bytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(bytes) / kMiB);
    return text;
}

}  // namespace

std::string ProgressText(const ProgressState& state)
{
    std::string text;
    if (state.files > 1)
        text = std::to_string(state.filesDone) + " of " + std::to_string(state.files) + " files";
    if (state.name.empty())
        return text;
    if (!text.empty())
        text += ", ";
    text.append(state.name).append(": ").append(MiB(state.bytesRead));
    if (state.size == 0)
        return text + " MiB read";
    const auto percent =
        static_cast<int>(100.0 * static_cast<double>(state.bytesRead) / static_cast<double>(state.size));
    return text + " of " + MiB(state.size) + " MiB (" + std::to_string(percent) + "%)";
}

ProgressReport::ProgressReport(int fd, std::size_t files, Now now)
    : m_fd(fd), m_enabled(::isatty(fd) == 1), m_now(std::move(now)), m_start(m_now())
{
    m_state.files = files;
}

ProgressReport::~ProgressReport()
{
    Erase();
}

void ProgressReport::BeginFile(std::string_view name, std::uint64_t size)
{
    m_name = name;
    m_state.name = m_name;
    m_state.bytesRead = 0;
    m_state.size = size;
    Tick();
}

void ProgressReport::AddBytes(std::size_t count)
{
    m_state.bytesRead += count;
    Tick();
}

// The line stays erased until the next input's first read, so that what
// is written between inputs starts on a clean line.
void ProgressReport::EndFile()
{
    Erase();
    ++m_state.filesDone;
    m_state.name = {};
}

void ProgressReport::Tick()
{
    if (!m_enabled)
        return;
    const Clock::time_point now = m_now();
    if (now - m_start < kQuietTime || (m_shown && now - m_lastDraw < kRedrawTime))
        return;
    const std::string text = ProgressText(m_state);
    if (text.empty())
        return;
    Write(text);
    m_shown = true;
    m_lastDraw = now;
}

// Puts `text` in place of the line.
void ProgressReport::Write(const std::string& text) const
{
    std::string line(1, '\r');
    line.append(text).append(kEraseToEnd);
    // A terminal that fails to take the line loses only the progress.
    [[maybe_unused]] const ssize_t written = ::write(m_fd, line.data(), line.size());
}

void ProgressReport::Erase()
{
    if (!m_shown)
        return;
    Write({});
    m_shown = false;
}

ProgressReport::FileScope::FileScope(ProgressReport* report, std::string_view name, std::uint64_t size)
    : m_report(report)
{
    if (m_report)
        m_report->BeginFile(name, size);
}

ProgressReport::FileScope::~FileScope()
{
    if (m_report)
        m_report->EndFile();
}
