// Progress on long work: shown on a terminal once the work has run for a
// second, never in a pipe; and the words of its line.

#include "progress_report.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <thread>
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

// What is written between two inputs (a table, a message) starts on a
// clean line: the line is erased when an input ends and not drawn again
// before the next one is read.
TEST(ProgressReport, LeavesTheLineErasedBetweenInputs)
{
    int master = -1;
    int terminal = -1;
    ASSERT_EQ(::openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
    {
        ProgressReport report(terminal, 2);
        ASSERT_TRUE(report.Enabled());
        report.BeginFile("a.asc", 4 * kMiB);
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        report.AddBytes(kMiB);
        report.EndFile();
        ::close(terminal);
    }
    std::string shown;
    char buffer[1024];
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, static_cast<std::size_t>(n));
    ::close(master);
    EXPECT_EQ(shown, "\r0 of 2 files, a.asc: 1 of 4 MiB (25%)\033[K\r\033[K");
}

// Runs `program` with standard input from a pipe that this feeds: some
// lines, a pause longer than the quiet second, the rest. Standard output
// goes to /dev/null, standard error to a pseudo-terminal or to a pipe;
// answers what standard error got.
std::string RunFed(const std::string& program, const std::vector<std::string>& args, bool onTerminal)
{
    // A program that ends early fails the test rather than ending it.
    std::signal(SIGPIPE, SIG_IGN);
    int input[2];
    int errors[2] = {-1, -1};
    if (::pipe(input) != 0 || (!onTerminal && ::pipe(errors) != 0))
        return "pipe failed";
    int terminal = -1;
    const pid_t pid = onTerminal ? ::forkpty(&terminal, nullptr, nullptr, nullptr) : ::fork();
    if (pid == 0) {
        // The pipes' other ends stay with the test alone, so that input ends.
        ::dup2(input[0], STDIN_FILENO);
        ::close(input[0]);
        ::close(input[1]);
        if (!onTerminal)
            ::close(errors[0]);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        if (!onTerminal)
            ::dup2(errors[1], STDERR_FILENO);
        std::vector<char*> argv {const_cast<char*>(program.c_str())};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(input[0]);
    const int caught = onTerminal ? terminal : errors[0];
    if (!onTerminal)
        ::close(errors[1]);
    std::string lines = "#DATA\n";
    for (int i = 0; i < 20000; ++i)
        lines += std::to_string(4000 - i * 0.1) + "\t0.5\n";
    const auto feed = [&] {
        [[maybe_unused]] ssize_t n = ::write(input[1], lines.data(), lines.size());
        std::this_thread::sleep_for(std::chrono::milliseconds(1300));
        n = ::write(input[1], lines.data() + 6, lines.size() - 6);
        ::close(input[1]);
    };
    std::thread feeder(feed);
    std::string caughtText;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(caught, buffer, sizeof buffer);
        if (n <= 0)  // a terminal ends with EIO once the program is gone
            break;
        caughtText.append(buffer, static_cast<std::size_t>(n));
    }
    feeder.join();
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(caught);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        caughtText += "[the program failed]";
    return caughtText;
}

struct ProgramCase {
    const char* program;
    std::vector<std::string> args;
};

const ProgramCase kPrograms[] = {
    {SPECTREL_DECIMATE_PROGRAM, {"-"}},
    {SPECTREL_PLOT_PROGRAM, {"-o", "/dev/null", "-"}},
};

TEST(Progress, ShowsOnATerminalAndIsErasedAtTheEnd)
{
    for (const ProgramCase& c : kPrograms) {
        const std::string shown = RunFed(c.program, c.args, true);
        EXPECT_NE(shown.find("\rstandard input: 0 MiB read\033[K"), std::string::npos) << c.program << ": " << shown;
        EXPECT_TRUE(shown.ends_with("\r\033[K")) << c.program << ": " << shown;
    }
}

TEST(Progress, NeverShowsInAPipe)
{
    for (const ProgramCase& c : kPrograms)
        EXPECT_EQ(RunFed(c.program, c.args, false), "") << c.program;
}

}  // namespace
