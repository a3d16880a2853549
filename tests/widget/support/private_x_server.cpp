#include "private_x_server.h"

#include "waits.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The descriptor on which Xvfb writes its display number.
constexpr int kDisplayFd = 3;

// Reads the display number that Xvfb writes, one line, once it is ready;
// empty when the pipe closes first or the deadline passes.
QString ReadDisplayNumber(int fd)
{
    std::string number;
    char byte = 0;
    while (WaitReady(fd, POLLIN)) {
        const ssize_t got = ::read(fd, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || byte == '\n')
            break;
        number += byte;
    }
    return QString::fromStdString(number);
}

}  // namespace

PrivateXServer::PrivateXServer()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], kDisplayFd);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string fdText = std::to_string(kDisplayFd);
    const char* args[] = {"Xvfb",    "-displayfd", fdText.c_str(), "-nolisten", "tcp",
                          "-screen", "0",          "800x600x24",   nullptr};
    const int spawned = ::posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, const_cast<char**>(args), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        m_pid = -1;
        m_error = QStringLiteral("Xvfb: ") + QString::fromLocal8Bit(std::strerror(spawned));
        ::close(fds[0]);
        return;
    }
    const QString number = ReadDisplayNumber(fds[0]);
    ::close(fds[0]);
    if (number.isEmpty()) {
        m_error = QStringLiteral("Xvfb named no display");
        Kill();
        return;
    }
    m_display = QLatin1Char(':') + number;
}

PrivateXServer::~PrivateXServer()
{
    Kill();
}

void PrivateXServer::Kill()
{
    if (m_pid <= 0)
        return;
    // SIGTERM: the server drops its clients at once and removes its lock
    // file and socket.
    ::kill(m_pid, SIGTERM);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
}
