/*
 * Turns SIGTERM and SIGHUP into an ordinary callback on the Qt event loop. OnSignal writes to one
 * end of a socket pair, and the notifier on the other end wakes OnReadable. g_writeFd ties the
 * handler to the installed object and also marks that one exists, so it is set before the handlers
 * go in.
 */
#include "termination_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace spectrel {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP};

// The write end for the handler; -1 while no object is installed.
volatile sig_atomic_t g_writeFd = -1;
struct sigaction g_previous[std::size(kSignals)];

void OnSignal(int)
{
    // The signal may land between a failing call and its caller's look at errno, so the value is
    // put back.
    const int savedErrno = errno;
    const char byte = 1;
    // Non-blocking: a full socket already holds a request, nothing is lost.
    [[maybe_unused]] const ssize_t written = ::write(g_writeFd, &byte, 1);
    errno = savedErrno;
}

bool InstallHandlers()
{
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        if (::sigaction(kSignals[i], &action, &g_previous[i]) != 0)
            return false;
    return true;
}

void RestoreHandlers()
{
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal) : m_onSignal(std::move(onSignal))
{
    // A second object stops here with m_fds at -1 and no notifier, so its destructor leaves the
    // first one's handlers alone.
    if (g_writeFd != -1 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_fds) != 0)
        return;
    g_writeFd = m_fds[1];
    if (!InstallHandlers()) {
        RestoreHandlers();
        return;
    }
    m_notifier = new QSocketNotifier(m_fds[0], QSocketNotifier::Read);
    QObject::connect(m_notifier, &QSocketNotifier::activated, m_notifier, [this] { OnReadable(); });
}

TerminationSignals::~TerminationSignals()
{
    // The notifier exists only if the handlers went in. They are taken out before the descriptors
    // close, or a late signal would write to a closed or reused number.
    if (m_notifier) {
        RestoreHandlers();
        delete m_notifier;
    }
    if (m_fds[0] != -1) {
        if (g_writeFd == m_fds[1])
            g_writeFd = -1;
        ::close(m_fds[0]);
        ::close(m_fds[1]);
    }
}

void TerminationSignals::OnReadable()
{
    char bytes[16];
    // Reads until the non-blocking socket is empty, so three signals waiting together give one
    // callback.
    while (::read(m_fds[0], bytes, sizeof bytes) > 0) {
    }
    if (m_onSignal)
        m_onSignal();
}

}  // namespace spectrel
