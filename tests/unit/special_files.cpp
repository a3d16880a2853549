#include "special_files.h"

#include "temp_dir.h"
#include "waits.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, const char* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t n = ::write(fd, bytes, count);
        if (n < 0 && errno != EINTR)
            return false;
        if (n > 0) {
            bytes += n;
            count -= static_cast<std::size_t>(n);
        }
    }
    return true;
}

// The bytes in a pipe or FIFO not yet read.
int BytesWaiting(int fd)
{
    int count = -1;
    return ::ioctl(fd, FIONREAD, &count) == 0 ? count : -1;
}

}  // namespace

FifoReader::FifoReader(const std::string& path)
    : m_fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)), m_thread([this] { Run(); })
{
}

FifoReader::~FifoReader()
{
    Join();
}

const std::string& FifoReader::Join()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_bytes;
}

// POLLHUP comes only once a writer has been and gone.
void FifoReader::Run()
{
    char buffer[4096];
    while (m_fd >= 0) {
        if (!WaitReady(m_fd, POLLIN)) {
            ADD_FAILURE() << "the FIFO's writer was not done after " << kHangDeadline.count() << " s";
            break;
        }
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n == 0 || (n < 0 && errno != EAGAIN))
            break;
        if (n > 0)
            m_bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(m_fd);
}

FifoWriter::FifoWriter(const std::string& path, const std::string& bytes)
    : m_keep(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)), m_fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC)),
      m_reads(path, IN_ACCESS), m_thread([this, bytes] { Run(bytes); })
{
}

FifoWriter::~FifoWriter()
{
    m_thread.join();
    ::close(m_keep);
}

void FifoWriter::Run(const std::string& bytes)
{
    const std::size_t half = bytes.size() / 2;
    EXPECT_TRUE(WriteAll(m_fd, bytes.data(), half));
    // The reader finds the FIFO empty but not ended before the rest comes.
    EXPECT_TRUE(m_reads.WaitFor([this] { return BytesWaiting(m_fd) == 0; }, "the reader to take the first half"));
    EXPECT_TRUE(WriteAll(m_fd, bytes.data() + half, bytes.size() - half));
    ::close(m_fd);
}

// The kernel sets a program's environment up late in exec, after
// posix_spawn has returned and the close-on-exec descriptors have closed,
// yet before the program's first instruction. So the process is cat, which
// shows that it runs by echoing a byte, and then waits on its input.
ProcessWithEnvironment::ProcessWithEnvironment(const std::string& variable)
{
    int input[2];
    int output[2];
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    std::string entry = variable;
    char* argv[] = {const_cast<char*>("cat"), nullptr};
    char* envp[] = {entry.data(), nullptr};
    const bool started = ::posix_spawn(&m_pid, "/bin/cat", &actions, nullptr, argv, envp) == 0;
    EXPECT_TRUE(started) << "cannot start /bin/cat";
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    m_input = input[1];
    char echo = 0;
    EXPECT_TRUE(started && ::write(m_input, "!", 1) == 1 && WaitReady(output[0], POLLIN) &&
                ::read(output[0], &echo, 1) == 1)
        << "cat did not echo within " << kHangDeadline.count() << " s";
    ::close(output[0]);
}

ProcessWithEnvironment::~ProcessWithEnvironment()
{
    if (m_pid > 0) {  // not started: kill(-1) would signal every process we may
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    ::close(m_input);
}

std::string ProcessWithEnvironment::EnvironPath() const
{
    return "/proc/" + std::to_string(m_pid) + "/environ";
}
