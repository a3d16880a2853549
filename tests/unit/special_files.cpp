#include "special_files.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <csignal>
#include <poll.h>
#include <spawn.h>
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
    pollfd wanted {m_fd, POLLIN, 0};
    char buffer[4096];
    while (m_fd >= 0 && ::poll(&wanted, 1, 10'000) > 0) {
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
      m_thread([this, bytes] { Run(bytes); })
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
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(WriteAll(m_fd, bytes.data() + half, bytes.size() - half));
    ::close(m_fd);
}

ProcessWithEnvironment::ProcessWithEnvironment(const std::string& variable)
{
    std::string entry = variable;
    char* argv[] = {const_cast<char*>("sleep"), const_cast<char*>("30"), nullptr};
    char* envp[] = {entry.data(), nullptr};
    EXPECT_EQ(::posix_spawn(&m_pid, "/bin/sleep", nullptr, nullptr, argv, envp), 0);
    // The environment is its own once it has run exec.
    for (int i = 0; i < 400 && ReadBytes(EnvironPath()) != variable + '\0'; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

ProcessWithEnvironment::~ProcessWithEnvironment()
{
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
}

std::string ProcessWithEnvironment::EnvironPath() const
{
    return "/proc/" + std::to_string(m_pid) + "/environ";
}
