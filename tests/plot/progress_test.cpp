// Progress on long work: shown on a terminal once the work has run for a
// second, never in a pipe; and the words of its line.

#include "progress_report.h"
#include "waits.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct TextCase {
    ProgressState state;
    const char* text;
};

constexpr std::uint64_t kMiB = 1024 * 1024;

TEST(ProgressText, SaysFilesAndBytes)
{
    const TextCase cases[] = {
        {{0, 1, "big.asc", 412 * kMiB, 1024 * kMiB}, "big.asc: 412 of 1024 MiB (40%)"},
        {{1, 5, "b.asc", 3 * kMiB, 0}, "1 of 5 files, b.asc: 3 MiB read"},
        {{2, 5, "", 0, 0}, "2 of 5 files"},
        {{0, 1, "", 0, 0}, ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(ProgressText(c.state), c.text);
}

// A pseudo-terminal for a report to draw on.
class Terminal {
public:
    Terminal() { EXPECT_EQ(::openpty(&m_master, &m_terminal, nullptr, nullptr, nullptr), 0); }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    ~Terminal()
    {
        ::close(m_terminal);
        ::close(m_master);
    }
    int Fd() const { return m_terminal; }

    // Closes the report's side and answers all it got.
    std::string Shown()
    {
        ::close(m_terminal);
        m_terminal = -1;
        std::string shown;
        char buffer[1024];
        for (ssize_t n; (n = ::read(m_master, buffer, sizeof buffer)) > 0;)
            shown.append(buffer, static_cast<std::size_t>(n));
        return shown;
    }

private:
    int m_master = -1;
    int m_terminal = -1;
};

// A clock that moves only when the test moves it.
struct FakeClock {
    ProgressReport::Clock::time_point now {};
    ProgressReport::Now Reader()
    {
        return [this] { return now; };
    }
};

// Nothing in the quiet second, the line at its end, then a redraw only once
// a tenth of a second has passed since the last one.
TEST(ProgressReport, WaitsOutTheQuietSecondThenRedrawsAtMostTenTimesASecond)
{
    using std::chrono::milliseconds;
    Terminal terminal;
    FakeClock clock;
    {
        ProgressReport report(terminal.Fd(), 1, clock.Reader());
        ASSERT_TRUE(report.Enabled());
        report.BeginFile("a.asc", 8 * kMiB);
        for (const auto at : {milliseconds(999), milliseconds(1000), milliseconds(1099), milliseconds(1100)}) {
            clock.now = ProgressReport::Clock::time_point(at);
            report.AddBytes(kMiB);
        }
    }
    EXPECT_EQ(terminal.Shown(), "\ra.asc: 2 of 8 MiB (25%)\033[K\ra.asc: 4 of 8 MiB (50%)\033[K\r\033[K");
}

// What is written between two inputs (a table, a message) starts on a
// clean line: the line is erased when an input ends and not drawn again
// before the next one is read.
TEST(ProgressReport, LeavesTheLineErasedBetweenInputs)
{
    Terminal terminal;
    FakeClock clock;
    {
        ProgressReport report(terminal.Fd(), 2, clock.Reader());
        ASSERT_TRUE(report.Enabled());
        report.BeginFile("a.asc", 4 * kMiB);
        clock.now += std::chrono::milliseconds(1100);
        report.AddBytes(kMiB);
        report.EndFile();
    }
    EXPECT_EQ(terminal.Shown(), "\r0 of 2 files, a.asc: 1 of 4 MiB (25%)\033[K\r\033[K");
}

// One of the tools reading standard input from a pipe that the test feeds,
// with standard output to /dev/null and standard error to a pseudo-terminal
// or to a pipe.
class FedProgram {
public:
    FedProgram(const std::string& program, const std::vector<std::string>& args, bool onTerminal)
    {
        // A program that ends early fails the test rather than ending it.
        std::signal(SIGPIPE, SIG_IGN);
        std::vector<char*> argv {const_cast<char*>(program.c_str())};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        // Close-on-exec: a program started later holds none of them, so that
        // this one's input ends when the test closes it.
        int input[2];
        int errors[2] = {-1, -1};
        if (::pipe2(input, O_CLOEXEC) != 0 || (!onTerminal && ::pipe2(errors, O_CLOEXEC) != 0)) {
            ADD_FAILURE() << "pipe: " << std::strerror(errno);
            return;
        }
        m_pid = onTerminal ? ::forkpty(&m_errors, nullptr, nullptr, nullptr) : ::fork();
        if (m_pid == 0) {
            ::dup2(input[0], STDIN_FILENO);
            ::dup2(::open("/dev/null", O_WRONLY | O_CLOEXEC), STDOUT_FILENO);
            if (!onTerminal)
                ::dup2(errors[1], STDERR_FILENO);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(input[0]);
        m_input = input[1];
        if (!onTerminal) {
            ::close(errors[1]);
            m_errors = errors[0];
        }
        ::fcntl(m_errors, F_SETFD, FD_CLOEXEC);
        ::fcntl(m_errors, F_SETFL, O_NONBLOCK);
    }
    FedProgram(const FedProgram&) = delete;
    FedProgram& operator=(const FedProgram&) = delete;
    ~FedProgram()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::close(m_input);
        ::close(m_errors);
    }

    // Writes all of `bytes` to its input; false when it no longer reads.
    bool Feed(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t n = ::write(m_input, bytes.data(), bytes.size());
            if (n < 0 && errno != EINTR)
                return false;
            if (n > 0)
                bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
    std::size_t InputCapacity() const { return static_cast<std::size_t>(::fcntl(m_input, F_GETPIPE_SZ)); }

    // What its standard error got so far.
    const std::string& Shown()
    {
        Take();
        return m_shown;
    }

    // Ends its input and waits for it to end; answers all that standard
    // error got.
    std::string Finish()
    {
        ::close(m_input);
        m_input = -1;
        // A terminal ends with EIO once the program is gone.
        while (Take())
            if (!WaitReady(m_errors, POLLIN)) {
                ADD_FAILURE() << "the program did not end";
                return m_shown;
            }
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return m_shown + "[the program failed]";
        return m_shown;
    }

private:
    // Reads what is there; false once standard error has ended.
    bool Take()
    {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_errors, buffer, sizeof buffer);
            if (n > 0)
                m_shown.append(buffer, static_cast<std::size_t>(n));
            else if (n < 0 && errno == EAGAIN)
                return true;
            else if (n == 0 || errno != EINTR)
                return false;
        }
    }

    pid_t m_pid = -1;
    int m_input = -1;
    int m_errors = -1;
    std::string m_shown;
};

struct ProgramCase {
    const char* program;
    std::vector<std::string> args;
};

const ProgramCase kPrograms[] = {
    {SPECTREL_DECIMATE_PROGRAM, {"-"}},
    {SPECTREL_PLOT_PROGRAM, {"-o", "/dev/null", "-"}},
};

// Data lines, each a point further along.
class Lines {
public:
    std::string Next(int count)
    {
        std::string lines;
        for (int i = 0; i < count; ++i, ++m_done)
            lines += std::to_string(4000 - m_done * 0.1) + "\t0.5\n";
        return lines;
    }

private:
    int m_done = 0;
};

// Twins fed the same lines at once, one's standard error a terminal and the
// other's a pipe: the line shows on the terminal once the quiet second is
// over (each line read makes a tool look at the time) and is erased at the
// end, while the pipe, whose tool started first, never gets it.
TEST(Progress, ShowsOnATerminalUntilTheEndAndNeverInAPipe)
{
    const std::string progressLine = "\rstandard input: 0 MiB read\033[K";
    for (const ProgramCase& c : kPrograms) {
        SCOPED_TRACE(c.program);
        Lines lines;
        const std::string start = "#DATA\n" + lines.Next(10000);
        FedProgram piped(c.program, c.args, false);
        // More than the pipe holds: once it is in, the tool is reading, so
        // its report counts from before the twin starts.
        ASSERT_GT(start.size(), piped.InputCapacity());
        ASSERT_TRUE(piped.Feed(start));
        FedProgram shown(c.program, c.args, true);
        ASSERT_TRUE(shown.Feed(start));
        // A line for each check: a tool looks at the time when it reads.
        bool fed = true;
        EXPECT_TRUE(WaitUntil(
            [&] {
                const std::string line = lines.Next(1);
                fed = piped.Feed(line) && shown.Feed(line);
                return !fed || shown.Shown().find(progressLine) != std::string::npos;
            },
            "the progress line on the terminal"));
        EXPECT_TRUE(fed) << "a tool stopped reading";
        EXPECT_TRUE(piped.Feed(lines.Next(1)));  // read after its quiet second too
        const std::string onTerminal = shown.Finish();
        EXPECT_NE(onTerminal.find(progressLine), std::string::npos) << onTerminal;
        EXPECT_TRUE(onTerminal.ends_with("\r\033[K")) << onTerminal;
        EXPECT_EQ(piped.Finish(), "");
    }
}

}  // namespace
