/*
 * Brings up cupsd as a child process in three steps, each taken only if the one before left no
 * error: write the configuration, fork and exec the daemon, then poll its socket until it accepts
 * a connection. The CUPS variables of this process change only after all three. The steps share
 * m_folder, which must exist before any path is asked for, and m_pid, which is positive exactly
 * while there is a child still to be reaped.
 */
#include "support/private_print_server.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#ifndef SPECTREL_TEST_PRINTING_DIR
#error "SPECTREL_TEST_PRINTING_DIR names the folder of the test queues' PPD files"
#endif

namespace {

constexpr auto kStartDeadline = std::chrono::seconds(30);
constexpr auto kStopDeadline = std::chrono::seconds(10);

// Between two looks at the daemon while it starts or stops: its socket and
// its end are not events this process can wait on alone (pidfd_open is one,
// but valgrind does not know it).
void PauseBeforeRetry()
{
    constexpr int kRetryMs = 10;
    ::poll(nullptr, 0, kRetryMs);
}

// Set by Shared and never cleared; it tells UseNoPrintServer to leave the client settings alone.
bool g_sharedStarted = false;

// The folder for the daemon: the temporary folder unless its path leaves
// too little room for the socket's name.
QString FolderPattern()
{
    const QString base = QDir::tempPath();
    const QString pattern = base + QStringLiteral("/spectrel-cups-XXXXXX");
    // The name added later is "/cups.sock", 10 bytes and a terminating null, so 16 leaves a little
    // spare. QTemporaryDir replaces the six X's one for one, so the pattern is already as long as
    // the final path.
    constexpr qsizetype kRoomForSocket = 16;
    if (pattern.toLocal8Bit().size() + kRoomForSocket < qsizetype(sizeof(sockaddr_un::sun_path)))
        return pattern;
    return QStringLiteral("/tmp/spectrel-cups-XXXXXX");
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty. WriteConfiguration treats that as a failure, while
// LogTail just has less to show.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString FindCupsd()
{
    QString found = QStandardPaths::findExecutable(QStringLiteral("cupsd"));
    // The daemon often sits in an sbin folder that an ordinary user's PATH leaves out, hence the
    // second search.
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin", "/usr/local/sbin", "/sbin"});
    return found;
}

// A successful connect is proof enough that the daemon listens; no request is sent. The copy into
// sun_path has no length check of its own and relies on FolderPattern keeping the path short, and
// the zeroed address supplies the terminating null.
bool Answers(const QByteArray& socketPath)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.constData(), static_cast<std::size_t>(socketPath.size()));
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

QString ExitText(int status)
{
    // A wait status packs exit code and signal together, so it must be taken apart before it is
    // shown. "exit status 127" is also what Start's child gives when its setup or execv fails.
    if (WIFEXITED(status))
        return QStringLiteral("exit status %1").arg(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return QStringLiteral("signal %1").arg(WTERMSIG(status));
    return QStringLiteral("status %1").arg(status);
}

// Points the client library at `server`, with its own files in `root`.
void UseClientSettings(const QByteArray& server, const QByteArray& root)
{
    ::setenv("CUPS_SERVER", server.constData(), 1);
    ::setenv("CUPS_SERVERROOT", root.constData(), 1);
    ::unsetenv("LPDEST");
    ::unsetenv("PRINTER");
}

}  // namespace

// Failures end up in m_error, so callers must ask Running or Error. If the daemon starts but does
// not answer in time, the child is still there and the destructor stops it.
PrivatePrintServer::PrivatePrintServer()
{
    m_error = WriteConfiguration();
    if (m_error.isEmpty())
        m_error = Start();
    if (m_error.isEmpty())
        m_error = WaitUntilAnswering();
    if (m_error.isEmpty())
        UseClientSettings(QFile::encodeName(Socket()), QFile::encodeName(m_folder->path()));
}

PrivatePrintServer::~PrivatePrintServer()
{
    // Stopping here, before the members are destroyed, means the daemon has ended by the time
    // m_folder deletes the files it was using.
    Stop();
}

PrivatePrintServer& PrivatePrintServer::Shared()
{
    g_sharedStarted = true;
    // Built on the first call and destroyed at normal program exit, which stops the daemon. A
    // failed start is not tried again: later calls return the same object with its error.
    static PrivatePrintServer server;
    return server;
}

QString PrivatePrintServer::Path(const char* name) const
{
    return m_folder->filePath(QString::fromUtf8(name));
}

QString PrivatePrintServer::QueueOutput() const
{
    return Path("out.pdf");
}

QString PrivatePrintServer::DuplexOutput() const
{
    return Path("duplex.pdf");
}

QString PrivatePrintServer::Socket() const
{
    return Path("cups.sock");
}

QString PrivatePrintServer::WriteConfiguration()
{
    m_folder = std::make_unique<QTemporaryDir>(FolderPattern());
    if (!m_folder->isValid())
        return QStringLiteral("cannot make a folder for the test's CUPS daemon: ") + m_folder->errorString();
    // Run as root, the daemon runs its filters as another user, who must
    // read the queues' PPD files: the folder holds nothing private.
    ::chmod(QFile::encodeName(m_folder->path()).constData(), 0755);
    // "log" must exist before Start, whose child opens log/cupsd.out there: O_CREAT makes the file
    // but not its folder.
    for (const char* folder : {"spool", "spool/tmp", "cache", "state", "log", "ppd"})
        if (!QDir().mkpath(Path(folder)))
            return QStringLiteral("cannot make ") + Path(folder);

    const QByteArray root = QFile::encodeName(m_folder->path());
    // FileDevice allows the file: device URIs through which the queues below write their output.
    const QByteArray files =
        "FileDevice Yes\n"
        "ServerRoot " +
        root +
        "\n"
        "StateDir " +
        root +
        "/state\n"
        "CacheDir " +
        root +
        "/cache\n"
        "RequestRoot " +
        root +
        "/spool\n"
        "TempDir " +
        root +
        "/spool/tmp\n"
        "AccessLog " +
        root +
        "/log/access_log\n"
        "ErrorLog " +
        root +
        "/log/error_log\n"
        "PageLog " +
        root +
        "/log/page_log\n"
        "Printcap " +
        root + "/printcap\n";
    // Only the socket: no network port, no browsing, anyone may print.
    const QByteArray daemon = "Listen " + QFile::encodeName(Socket()) +
                              "\n"
                              "Browsing No\n"
                              "LogLevel warn\n"
                              "DefaultPolicy default\n"
                              "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n"
                              "<Location />\nOrder allow,deny\nAllow all\n</Location>\n";
    auto queue = [&](const char* tag, const QString& name, const char* info, const QString& output,
                     const char* accepting = "Yes") {
        return "<" + QByteArray(tag) + " " + name.toUtf8() + ">\n" + "Info " + info + "\n" + "Location Test bench\n" +
               "DeviceURI file://" + QFile::encodeName(output) + "\n" + "State Idle\nAccepting " + accepting +
               "\nShared No\n</" + tag + ">\n";
    };
    const QByteArray printers =
        queue("DefaultPrinter", kQueue, "Spectrel test queue", QueueOutput()) +
        queue("Printer", kDuplexQueue, "Spectrel two-sided test queue", DuplexOutput()) +
        queue("Printer", kRejectingQueue, "Spectrel queue that rejects jobs", Path("rejected.pdf"), "No");
    const QString sources = QStringLiteral(SPECTREL_TEST_PRINTING_DIR);
    const QByteArray ppd = ReadFile(sources + "/spectrel-test.ppd");
    // Only a fragment: it is appended to the common PPD to make the one for the two-sided queue.
    const QByteArray twoSided = ReadFile(sources + "/two-sided.ppd-part");
    if (ppd.isEmpty() || twoSided.isEmpty())
        return QStringLiteral("cannot read the test queues' PPD files in ") + sources;
    // cupsd looks for a queue's PPD under ServerRoot as ppd/<queue name>.ppd, so these file names
    // must match the names in printers.conf. The chain stops at the first write that fails.
    const bool written = WriteFile(Path("cups-files.conf"), files) && WriteFile(Path("cupsd.conf"), daemon) &&
                         WriteFile(Path("printers.conf"), printers) && WriteFile(Path("ppd/") + kQueue + ".ppd", ppd) &&
                         WriteFile(Path("ppd/") + kDuplexQueue + ".ppd", ppd + twoSided) &&
                         WriteFile(Path("ppd/") + kRejectingQueue + ".ppd", ppd);
    return written ? QString() : QStringLiteral("cannot write the CUPS configuration in ") + m_folder->path();
}

QString PrivatePrintServer::Start()
{
    const QString cupsd = FindCupsd();
    if (cupsd.isEmpty())
        return QStringLiteral("cupsd is not installed (package cups-daemon; scripts/setup installs it)");
    // Everything the child needs is made before fork: after it, only calls
    // that are safe in a child of a threaded process.
    const QByteArray program = QFile::encodeName(cupsd);
    // These arrays need names of their own because argv keeps bare pointers into them, which must
    // stay valid until execv.
    const QByteArray daemonConf = QFile::encodeName(Path("cupsd.conf"));
    const QByteArray filesConf = QFile::encodeName(Path("cups-files.conf"));
    const QByteArray output = QFile::encodeName(Path("log/cupsd.out"));
    // "-f" keeps cupsd in the foreground. Without it the daemon would detach into another process,
    // and m_pid would no longer be the one to watch and stop.
    std::vector<char*> argv = {const_cast<char*>("cupsd"),
                               const_cast<char*>("-f"),
                               const_cast<char*>("-c"),
                               const_cast<char*>(daemonConf.constData()),
                               const_cast<char*>("-s"),
                               const_cast<char*>(filesConf.constData()),
                               nullptr};
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0)
        return QStringLiteral("cannot start cupsd: fork failed");
    if (pid == 0) {
        // The daemon goes with this process, however it ends.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died between fork and prctl, no death signal will come any more. The child
        // then has a different parent, which is why the parent's id was taken before the fork.
        if (::getppid() != parent)
            ::_exit(127);
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Both output streams go to log/cupsd.out, where LogTail finds messages that never reach
        // error_log.
        if (in < 0 || out < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0)
            ::_exit(127);
        ::execv(program.constData(), argv.data());
        ::_exit(127);
    }
    // This only says that the fork worked. A failed exec shows later, when WaitUntilAnswering
    // finds the child ended.
    m_pid = pid;
    return {};
}

std::optional<int> PrivatePrintServer::EndStatus()
{
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs, which gives nullopt here, as does
    // having no child.
    if (m_pid <= 0 || ::waitpid(m_pid, &status, WNOHANG) != m_pid)
        return std::nullopt;
    // After reaping, the kernel may give the number to another process, so it is forgotten at once
    // and no later kill can hit a stranger. The status is therefore handed out only once.
    m_pid = -1;
    return status;
}

QString PrivatePrintServer::WaitUntilAnswering()
{
    const QByteArray socketPath = QFile::encodeName(Socket());
    const auto deadline = std::chrono::steady_clock::now() + kStartDeadline;
    // The socket is tried before the other checks, so there is at least one attempt. Looking for
    // an ended child on each round reports a daemon that dies at startup right away instead of
    // after 30 seconds.
    while (!Answers(socketPath)) {
        if (const std::optional<int> status = EndStatus())
            return QStringLiteral("cupsd ended (%1) before it answered:\n%2").arg(ExitText(*status), LogTail());
        if (std::chrono::steady_clock::now() > deadline)
            return QStringLiteral("cupsd did not answer on %1 within %2 s:\n%3")
                .arg(Socket())
                .arg(kStartDeadline.count())
                .arg(LogTail());
        PauseBeforeRetry();
    }
    return {};
}

QString PrivatePrintServer::LogTail() const
{
    constexpr qsizetype kTail = 4000;
    // The error log comes last so that the cut favours it: with 300 bytes of output and 5000 of
    // error log, only the last 4000 bytes of the error log remain.
    return QString::fromLocal8Bit((ReadFile(Path("log/cupsd.out")) + ReadFile(Path("log/error_log"))).right(kTail));
}

void PrivatePrintServer::Stop()
{
    // Nothing to stop: the daemon was never forked, or EndStatus has already reaped it.
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kStopDeadline;
    // The test is whether a status exists, not its value, so a clean exit with status 0 ends the
    // loop too. EndStatus has then reset m_pid.
    while (!EndStatus()) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            // The blocking waitpid above bypasses EndStatus, so the id is cleared by hand. That
            // wait comes after SIGKILL, which a process cannot catch or ignore.
            m_pid = -1;
            return;
        }
        PauseBeforeRetry();
    }
}

void UseNoPrintServer()
{
    // Redirecting the client now would take CUPS_SERVER away from the tests that print on the
    // shared server.
    if (g_sharedStarted)
        return;
    // Paths under a device file can never exist, whoever asks: the client
    // finds neither a daemon nor settings there, and nothing is left behind.
    UseClientSettings("/dev/null/cups.sock", "/dev/null");
}
