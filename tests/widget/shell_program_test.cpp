// The shell integration end to end, with the built programs in a home of
// their own: the registration as the freedesktop tools and Qt see it, and
// spectrel-shell handing files to a running Spectrel, starting one when
// none runs, in the user's cache when the shared conversation folder
// cannot be used, and neither when no folder can.

#include "support/app_fixture.h"

#include "../ui/case_name.h"

#include "framework/base/desktop/conversation_folder.h"
#include "framework/base/desktop/conversation_frame.h"
#include "framework/base/desktop/desktop_entry_value.h"
#include "framework/ui/application/shell_registration.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kWaitMs = kEventDeadlineMs;

// True once process `pid` has ended: gone, or a zombie that its parent
// has yet to reap.
bool Ended(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    // The state follows the command name, which is in parentheses.
    const QByteArray line = stat.readAll();
    const qsizetype state = line.lastIndexOf(')') + 2;
    return state < 2 || state >= line.size() || line[state] == 'Z' || line[state] == 'X';
}

// Waits for process `pid`, which need not be a child of this one, to end;
// false when it still runs at the deadline.
bool WaitForEnd(pid_t pid)
{
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0 && errno == ESRCH)
        return true;
    // Under valgrind, which does not know pidfd_open, /proc tells.
    if (fd < 0)
        return QTest::qWaitFor([pid] { return Ended(pid); }, kWaitMs);
    QDeadlineTimer deadline(kWaitMs);
    int ready = 0;
    do {
        pollfd watch {fd, POLLIN, 0};
        ready = ::poll(&watch, 1, static_cast<int>(deadline.remainingTime()));
    } while (ready < 0 && errno == EINTR);
    ::close(fd);
    return ready > 0;
}

// The process whose conversation socket is `socket` (named after its id).
pid_t InstanceOf(const std::string& socket)
{
    return static_cast<pid_t>(std::stol(QFileInfo(QString::fromStdString(socket)).baseName().toStdString()));
}

// Waits until `folder` holds a conversation socket; answers those there.
std::vector<std::string> WaitForInstanceSockets(const std::string& folder)
{
    if (!QTest::qWaitFor([&folder] { return !spectrel::conversation::ListInstanceSockets(folder).empty(); }, kWaitMs))
        return {};
    return spectrel::conversation::ListInstanceSockets(folder);
}

std::string ReadText(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll().toStdString();
}

// The keys of an entry's group but those that name where the program is:
// the installed entry runs spectrel-shell by name and names the installed
// program, the user's names those that wrote it.
std::map<std::string, std::string> KeysBesidesPaths(const std::string& entry, const std::string& group)
{
    std::map<std::string, std::string> keys = spectrel::ReadDesktopGroup(entry, group);
    std::erase_if(keys, [](const auto& key) {
        return key.first == "Exec" || key.first == "X-Spectrel-DefaultIcon" || key.first.ends_with("-Command");
    });
    return keys;
}

// The <mime-type> element of a MIME package, as written.
std::string MimeTypeElement(const std::string& package)
{
    const std::size_t begin = package.find("<mime-type ");
    const std::size_t end = package.find("</mime-type>");
    return begin < end && end != std::string::npos ? package.substr(begin, end - begin) : "";
}

class ShellProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        UseUserFolders(m_home.path());
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert("QT_QPA_PLATFORM", "offscreen");
    }
    void TearDown() override
    {
        // A Spectrel that spectrel-shell started is nobody's child here: it
        // is known by its socket, or by the start that an entry of
        // RecordingEntry() wrote down.
        std::set<pid_t> instances;
        for (const std::string& folder : spectrel::conversation::CandidateFolders())
            for (const std::string& socket : spectrel::conversation::ListInstanceSockets(folder))
                instances.insert(InstanceOf(socket));
        for (const pid_t pid : Started())
            if (RunsInThisHome(pid))
                instances.insert(pid);
        for (const pid_t pid : instances) {
            ::kill(pid, SIGTERM);
            EXPECT_TRUE(WaitForEnd(pid)) << "Spectrel " << pid << " did not end on SIGTERM";
        }
    }

    // The folder where the programs run from this test meet, with the
    // user's folders that UseUserFolders() sets.
    static std::string Folder() { return spectrel::conversation::CandidateFolders().front(); }
    // The fallback in the user's own cache.
    std::string Cache() const { return Path(".cache/spectrel").toStdString(); }
    QString Path(const QString& name) const { return m_home.filePath(name); }
    QString Write(const QString& name, const QByteArray& bytes = "#DATA\n1\n2\n") const
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // Runs `program` in m_environment to its end; answers its exit code
    // (-1 when it did not end).
    int Run(const QString& program, const QStringList& arguments, QString* output = nullptr,
            QString* errors = nullptr) const
    {
        QProcess process;
        process.setProcessEnvironment(m_environment);
        process.start(program, arguments);
        if (!process.waitForFinished(kWaitMs))
            return -1;
        if (output)
            *output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        if (errors)
            *errors = QString::fromUtf8(process.readAllStandardError()).trimmed();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    // The registered entry with a program that writes its process id into
    // the file "started" and then becomes Spectrel: each start is known.
    // It bears Spectrel's name, which names the conversation's application.
    QString RecordingEntry()
    {
        if (Run(SPECTREL_PROGRAM, {"/Register", Path("registered.asc")}) != 0 || !QDir().mkpath(Path("recording")))
            return {};
        const QString program =
            Write("recording/spectrel", "#!/bin/sh\necho $$ >> '" + QFile::encodeName(Path("started")) +
                                            "'\nexec '" SPECTREL_PROGRAM "' \"$@\"\n");
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile entry(Entry());
        if (!entry.open(QIODevice::ReadOnly))
            return {};
        QByteArray text = entry.readAll();
        text.replace(QByteArray(SPECTREL_PROGRAM " /dde"), QFile::encodeName(program) + " /dde");
        return Write("recording.desktop", text);
    }
    // The process ids that the entry of RecordingEntry() wrote down.
    std::vector<pid_t> Started() const
    {
        std::vector<pid_t> pids;
        QFile file(Path("started"));
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& line : file.readAll().split('\n'))
                if (!line.isEmpty())
                    pids.push_back(static_cast<pid_t>(line.toInt()));
        return pids;
    }
    // True while process `pid` runs with this test's home: a process id
    // written down once is not taken for another process that got it later.
    bool RunsInThisHome(pid_t pid) const
    {
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        return environ.open(QIODevice::ReadOnly) &&
               environ.readAll().split('\0').contains("HOME=" + QFile::encodeName(m_home.path()));
    }
    // The spectrel-shell processes that run for `file`.
    static std::vector<pid_t> ShellSidesFor(const QString& file)
    {
        std::vector<pid_t> pids;
        for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
            QFile cmdline("/proc/" + pid + "/cmdline");
            if (!cmdline.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = cmdline.readAll();
            if (line.contains("spectrel-shell") && line.contains(QFile::encodeName(file)))
                pids.push_back(static_cast<pid_t>(pid.toInt()));
        }
        return pids;
    }
    QString Entry() const { return Path("data/applications/spectrel-document.desktop"); }
    // The files under the home, relative to it, without the databases that
    // the freedesktop tools build from ours.
    std::set<QString> OurFiles() const
    {
        std::set<QString> files;
        QDirIterator it(m_home.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = QDir(m_home.path()).relativeFilePath(it.next());
            if ((!file.startsWith("data/mime/") || file.startsWith("data/mime/packages/")) &&
                file != "data/applications/mimeinfo.cache")
                files.insert(file);
        }
        return files;
    }

    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
};

TEST_F(ShellProgramTest, RegistrationAsTheDesktopToolsAndQtSeeIt)
{
    const QString spectrum = Write("spectrum.asc");
    const QString signature = Write("key.asc", "-----BEGIN PGP SIGNATURE-----\n\nabc\n-----END PGP SIGNATURE-----\n");
    EXPECT_EQ(Run(SPECTREL_PROGRAM, {"/Register", spectrum}), 0);
    EXPECT_EQ(OurFiles(), (std::set<QString> {"config/mimeapps.list", "data/applications/spectrel-document.desktop",
                                              "data/icons/hicolor/48x48/mimetypes/application-x-spectrel.document.png",
                                              "data/mime/packages/spectrel-document.xml", "key.asc", "spectrum.asc"}));

    if (QStandardPaths::findExecutable("desktop-file-validate").isEmpty() ||
        QStandardPaths::findExecutable("xdg-mime").isEmpty())
        GTEST_SKIP() << "desktop-file-utils and xdg-utils are needed for the rest";
    QString output;
    EXPECT_EQ(Run("desktop-file-validate", {Entry()}, &output), 0) << output.toStdString();
    EXPECT_EQ(Run("xdg-mime", {"query", "default", "application/x-spectrel.document"}, &output), 0);
    EXPECT_EQ(output, "spectrel-document.desktop");
    EXPECT_TRUE(QFile::exists(Path("data/mime/mime.cache")));

    // Qt reads the user's database when first asked, in this process.
    const QMimeDatabase mime;
    EXPECT_EQ(mime.mimeTypeForFile(spectrum).name(), "application/x-spectrel.document");
    EXPECT_TRUE(mime.mimeTypeForName("application/x-spectrel.document").inherits("text/plain"));
    EXPECT_EQ(mime.mimeTypeForName("application/x-spectrel.document").comment().toStdString(), "FTIR spectrum (ASCII)");
    if (!QStandardPaths::findExecutable("gio").isEmpty()) {
        // GLib sniffs the content against the PGP types' own rule.
        EXPECT_EQ(Run("gio", {"info", "-a", "standard::content-type", signature}, &output), 0);
        EXPECT_TRUE(output.contains("application/pgp-signature")) << output.toStdString();
    }
}

// The user's entry and MIME package take the installed ones' place, so the
// menu and the file managers must read the same texts in them.
TEST_F(ShellProgramTest, TheUsersFilesSayWhatTheInstalledOnesSay)
{
    ASSERT_EQ(Run(SPECTREL_PROGRAM, {"/Register", Path("x.asc")}), 0);
    const std::string installed = ReadText(SPECTREL_INSTALLED_ENTRY);
    const std::string users = ReadText(Entry());
    for (const char* group : {"Desktop Entry", "Desktop Action Print"}) {
        const auto installedKeys = KeysBesidesPaths(installed, group);
        ASSERT_TRUE(installedKeys.count("Name")) << group;
        EXPECT_EQ(KeysBesidesPaths(users, group), installedKeys) << group;
    }
    const std::string installedType = MimeTypeElement(ReadText(SPECTREL_INSTALLED_MIME_PACKAGE));
    ASSERT_NE(installedType.find("<comment>"), std::string::npos);
    EXPECT_EQ(MimeTypeElement(ReadText(Path("data/mime/packages/spectrel-document.xml"))), installedType);
}

TEST_F(ShellProgramTest, ASecondStartRewritesNothing)
{
    EXPECT_EQ(Run(SPECTREL_PROGRAM, {"/Register", Path("x.asc")}), 0);
    const std::set<QString> files = OurFiles();
    // Written long ago, as far as their times say: a file that the second
    // start writes gets the time of now.
    const timespec old {946684800, 0};  // 2000-01-01 00:00:00 UTC
    const timespec times[2] = {old, old};
    for (const QString& file : files)
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Path(file)).constData(), times, 0), 0) << file.toStdString();
    EXPECT_EQ(Run(SPECTREL_PROGRAM, {"/Register", Path("x.asc")}), 0);
    EXPECT_EQ(OurFiles(), files);
    for (const QString& file : files)
        EXPECT_EQ(QFileInfo(Path(file)).lastModified().toMSecsSinceEpoch(), old.tv_sec * 1000) << file.toStdString();
}

TEST_F(ShellProgramTest, HelpNamesTheSwitchesAndLeavesQtsOptionsToQt)
{
    QString output;
    EXPECT_EQ(Run(SPECTREL_PROGRAM, {"--help"}, &output), 0);
    EXPECT_TRUE(output.contains("/Register FILE")) << output.toStdString();
    EXPECT_TRUE(output.contains("Qt's own options")) << output.toStdString();
    EXPECT_EQ(Run(SPECTREL_PROGRAM, {"--version"}, &output), 0);
    EXPECT_TRUE(output.startsWith("spectrel 1.")) << output.toStdString();
}

// A write that fails skips the rest of the registration, silently.
TEST_F(ShellProgramTest, AFailedWriteSkipsTheRest)
{
    EnsureApplication();
    ASSERT_TRUE(QDir().mkpath(Path("data")));
    Write("data/applications");  // a file where the folder should be
    spectrel::ShellRegistrationNames names;
    names.fileTypeId = "Spectrel.Document";
    names.texts = {"Spectrel", "", "Spectrel.Document", "", "Spectrel.Document"};
    names.extension = ".asc";
    names.programPath = "/usr/bin/spectrel";
    names.shellToolPath = "/usr/bin/spectrel-shell";
    const spectrel::RegistrationFolders folders {Path("data"), Path("config")};
    const spectrel::RegistrationResult result = spectrel::WriteShellRegistration(names, QIcon(), folders);
    EXPECT_FALSE(result.complete);
    EXPECT_TRUE(QFile::exists(spectrel::MimePackagePath(folders, names))) << "written before the failure";
    EXPECT_FALSE(QFile::exists(spectrel::MimeAppsPath(folders))) << "skipped after it";
}

// The desktop's double-click: no Spectrel runs, so spectrel-shell starts one
// for the conversation; the second file goes to that same instance.
TEST_F(ShellProgramTest, TheShellsSideOpensFilesInOneRunningInstance)
{
    const QString first = Write("first.asc");
    const QString second = Write("second.asc");
    ASSERT_EQ(Run(SPECTREL_PROGRAM, {"/Register", first}), 0);
    EXPECT_EQ(Run(SPECTREL_SHELL_PROGRAM, {"--entry", Entry(), "open", first}), 0);
    ASSERT_EQ(spectrel::conversation::ListInstanceSockets(Folder()).size(), 1u);
    EXPECT_EQ(Run(SPECTREL_SHELL_PROGRAM, {"--entry", Entry(), "open", second}), 0);
    const std::vector<std::string> sockets = spectrel::conversation::ListInstanceSockets(Folder());
    ASSERT_EQ(sockets.size(), 1u) << "the second request went to the running instance";

    // Its normal end writes the recent-file list: both files were opened there.
    const pid_t pid = InstanceOf(sockets.front());
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    ASSERT_TRUE(WaitForEnd(pid)) << "Spectrel did not end on SIGTERM";
    const QSettings profile(Path("config/Local AppWizard-Generated Applications/Spectrel.ini"), QSettings::IniFormat);
    EXPECT_EQ(profile.value("Recent File List/File1").toString(), second);
    EXPECT_EQ(profile.value("Recent File List/File2").toString(), first);
    EXPECT_TRUE(spectrel::conversation::ListInstanceSockets(Folder()).empty()) << "its socket went with it";
}

// An open that fails shows its message box in the instance; spectrel-shell
// has been answered by then (the instance acknowledges before it opens)
// and ends at once, without waiting for the box to be closed. The instance
// stays, its box up, until it is ended.
TEST_F(ShellProgramTest, TheShellsSideDoesNotWaitForTheOpensMessageBox)
{
    const QString spectrum = Write("spectrum.asc");
    ASSERT_EQ(Run(SPECTREL_PROGRAM, {"/Register", spectrum}), 0);
    ASSERT_EQ(Run(SPECTREL_SHELL_PROGRAM, {"--entry", Entry(), "open", spectrum}), 0);
    ASSERT_TRUE(QDir().mkpath(Path("folder.asc")));
    const struct {
        const char* name;
        QString file;
    } cases[] = {{"a folder", Path("folder.asc")}, {"a missing file", Path("missing.asc")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(SPECTREL_SHELL_PROGRAM, {"--entry", Entry(), "open", c.file}), 0);
    }
    const std::vector<std::string> sockets = spectrel::conversation::ListInstanceSockets(Folder());
    ASSERT_EQ(sockets.size(), 1u) << "the requests went to the one running instance";
    EXPECT_FALSE(Ended(InstanceOf(sockets.front())));
}

TEST_F(ShellProgramTest, ARequestThatNoInstanceTakesFails)
{
    ASSERT_EQ(Run(SPECTREL_PROGRAM, {"/Register", Path("x.asc")}), 0);
    // A registration whose program cannot be started.
    QFile entry(Entry());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    QByteArray text = entry.readAll();
    entry.close();
    text.replace(QByteArray(SPECTREL_PROGRAM " /dde"), QFile::encodeName(Path("gone")) + " /dde");
    const QString broken = Write("broken.desktop", text);
    EXPECT_EQ(Run(SPECTREL_SHELL_PROGRAM, {"--entry", broken, "open", Write("a.asc")}), 2);
}

// The desktop's own way in: xdg-open, on a desktop whose opener is GLib's
// (gio), finds the type and our default entry and opens the file in Spectrel.
TEST_F(ShellProgramTest, XdgOpenOpensTheFileInSpectrel)
{
    if (QStandardPaths::findExecutable("xdg-open").isEmpty() || QStandardPaths::findExecutable("gio").isEmpty())
        GTEST_SKIP() << "xdg-utils and libglib2.0-bin are needed";
    const QString sample = Write("sample.asc");
    ASSERT_EQ(Run(SPECTREL_PROGRAM, {"/Register", sample}), 0);
    m_environment.insert("XDG_CURRENT_DESKTOP", "GNOME");
    EXPECT_EQ(Run("xdg-open", {sample}), 0);
    // xdg-open waits neither for spectrel-shell nor for the Spectrel that
    // this starts: the instance is there once its socket is.
    const std::vector<std::string> sockets = WaitForInstanceSockets(Folder());
    ASSERT_EQ(sockets.size(), 1u) << "no Spectrel came up";
    // Its open arrives through spectrel-shell, which started it and ends
    // once the open has been handed over.
    for (const pid_t shellSide : ShellSidesFor(sample))
        EXPECT_TRUE(WaitForEnd(shellSide)) << "spectrel-shell did not end";
    const QString ini = Path("config/Local AppWizard-Generated Applications/Spectrel.ini");
    const pid_t pid = InstanceOf(sockets.front());
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    ASSERT_TRUE(WaitForEnd(pid)) << "Spectrel did not end on SIGTERM";
    EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value("Recent File List/File1").toString(), sample);
}

// A Spectrel of another user ("nobody") refuses a connection from here:
// root passes the socket's file permissions, so what refuses it is the
// server's check of the peer's user.
TEST_F(ShellProgramTest, AConnectionFromAnotherUserIsRefused)
{
    if (::getuid() != 0 || QStandardPaths::findExecutable("setpriv").isEmpty())
        GTEST_SKIP() << "needs root and setpriv to run Spectrel as another user";
    const QString home = Path("nobody");
    const QString runtime = home + "/runtime";
    ASSERT_TRUE(QDir().mkpath(runtime));
    for (const QString& folder : {home, runtime})
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    ::chmod(QFile::encodeName(m_home.path()).constData(), 0755);
    ::chmod(QFile::encodeName(runtime).constData(), 0700);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    environment.insert("XDG_CONFIG_HOME", home + "/config");
    environment.insert("XDG_DATA_HOME", home + "/data");
    environment.insert("XDG_RUNTIME_DIR", runtime);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", SPECTREL_PROGRAM, "/dde"});
    ASSERT_TRUE(program.waitForStarted(kWaitMs));
    const std::string folder = (runtime + "/spectrel").toStdString();
    const std::vector<std::string> sockets = WaitForInstanceSockets(folder);
    ASSERT_EQ(sockets.size(), 1u) << "Spectrel did not come up as nobody";

    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, sockets.front().c_str());
    ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const std::string initiate = spectrel::conversation::EncodeFrame(
        spectrel::conversation::Kind::Initiate, spectrel::conversation::InitiateBody("spectrel", "system"));
    (void)::send(fd, initiate.data(), initiate.size(), MSG_NOSIGNAL);
    // The server closes the connection without an answer; the deadline
    // only stops a wait for a server that keeps it open.
    timeval timeout {kWaitMs / 1000, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    char answer[16];
    const ssize_t received = ::recv(fd, answer, sizeof answer, 0);
    const int error = received < 0 ? errno : 0;
    EXPECT_LE(received, 0) << "answered";
    if (received < 0) {
        EXPECT_EQ(error, ECONNRESET) << "not closed: " << std::strerror(error);
    }
    ::close(fd);

    program.terminate();
    EXPECT_TRUE(program.waitForFinished(kWaitMs));
}

// What can keep an instance from the folder it looks at first: the shared
// one of a user without a runtime folder (a plain su), made first by
// another user, linked or opened; a runtime folder too long for a socket
// or read-only.
struct SpoiledFolder {
    const char* name;
    bool needsRoot;  // to make a folder of another user, or to mount
    bool readOnly;   // the programs run where the runtime folder is read-only
    // Spoils the folder under `home` and points `environment` at it.
    void (*spoil)(const QString& home, QProcessEnvironment& environment);
};

// The shared folder under a temp folder of the test's own.
QByteArray WithoutRuntimeFolder(const QString& home, QProcessEnvironment& environment)
{
    environment.remove("XDG_RUNTIME_DIR");
    environment.insert("TMPDIR", home + "/tmp");
    ::mkdir(QFile::encodeName(home + "/tmp").constData(), 0700);
    return QFile::encodeName(home + "/tmp/spectrel-" + QString::number(::getuid()));
}

const SpoiledFolder kSpoiledFolders[] = {
    {"made by another user", true, false,
     [](const QString& home, QProcessEnvironment& environment) {
         const QByteArray folder = WithoutRuntimeFolder(home, environment);
         ::mkdir(folder.constData(), 0700);
         ASSERT_EQ(::chown(folder.constData(), 65534, 65534), 0);
     }},
    {"a link", false, false,
     [](const QString& home, QProcessEnvironment& environment) {
         const QByteArray target = QFile::encodeName(home + "/theirs");
         ::mkdir(target.constData(), 0700);
         ASSERT_EQ(::symlink(target.constData(), WithoutRuntimeFolder(home, environment).constData()), 0);
     }},
    {"of mode 0755", false, false,
     [](const QString& home, QProcessEnvironment& environment) {
         const QByteArray folder = WithoutRuntimeFolder(home, environment);
         ::mkdir(folder.constData(), 0700);
         ::chmod(folder.constData(), 0755);
     }},
    {"too long for a socket", false, false,
     [](const QString& home, QProcessEnvironment& environment) {
         const QString runtime = home + "/" + QString(100, 'r');
         ::mkdir(QFile::encodeName(runtime).constData(), 0700);
         environment.insert("XDG_RUNTIME_DIR", runtime);
     }},
    {"read-only", true, true, [](const QString&, QProcessEnvironment&) {}},
};

class ShellProgramFolderTest : public ShellProgramTest, public testing::WithParamInterface<SpoiledFolder> {
protected:
    // Runs spectrel-shell with `arguments`; where the runtime folder is to
    // be read-only, in a mount namespace of its own (which the Spectrel it
    // starts shares) with a read-only file system on the runtime folder.
    int RunShell(const QStringList& arguments) const
    {
        if (!GetParam().readOnly)
            return Run(SPECTREL_SHELL_PROGRAM, arguments);
        return Run("unshare", QStringList {"--mount", "sh", "-c",
                                           "mount -t tmpfs -o ro,mode=0700 spectrel-test \"$0\" && exec \"$@\"",
                                           Path("runtime"), SPECTREL_SHELL_PROGRAM} +
                                  arguments);
    }
};

// Both files open in the one Spectrel that the first request started,
// which listens in the user's cache.
TEST_P(ShellProgramFolderTest, TheConversationMovesToTheUsersCache)
{
    const SpoiledFolder& spoiled = GetParam();
    if (spoiled.needsRoot && ::getuid() != 0)
        GTEST_SKIP() << "needs root to make a folder of another user or to mount one read-only";
    if (spoiled.readOnly &&
        (QStandardPaths::findExecutable("unshare").isEmpty() ||
         Run("unshare", {"--mount", "mount", "-t", "tmpfs", "-o", "ro", "spectrel-test", Path("runtime")}) != 0))
        GTEST_SKIP() << "needs unshare and a mount namespace for a read-only folder";
    const QString entry = RecordingEntry();
    ASSERT_FALSE(entry.isEmpty());
    spoiled.spoil(m_home.path(), m_environment);
    const QString first = Write("first.asc");
    const QString second = Write("second.asc");

    EXPECT_EQ(RunShell({"--entry", entry, "open", first}), 0);
    EXPECT_EQ(RunShell({"--entry", entry, "open", second}), 0);
    const std::vector<pid_t> started = Started();
    EXPECT_EQ(started.size(), 1u) << "every request started a Spectrel of its own";
    const std::vector<std::string> sockets = spectrel::conversation::ListInstanceSockets(Cache());
    ASSERT_EQ(sockets.size(), 1u) << "no Spectrel listens in the user's cache";
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(InstanceOf(sockets.front()), started.front());

    const pid_t pid = InstanceOf(sockets.front());
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    ASSERT_TRUE(WaitForEnd(pid)) << "Spectrel did not end on SIGTERM";
    const QSettings profile(Path("config/Local AppWizard-Generated Applications/Spectrel.ini"), QSettings::IniFormat);
    EXPECT_EQ(profile.value("Recent File List/File1").toString(), second);
    EXPECT_EQ(profile.value("Recent File List/File2").toString(), first);
}

INSTANTIATE_TEST_SUITE_P(Table, ShellProgramFolderTest, testing::ValuesIn(kSpoiledFolders), SPECTREL_CASE_NAMES);

// With the shared folder a link and the cache too long for a socket, the
// request fails at once and says why, and nothing is started that could
// not answer; Spectrel itself says the same, once, on its standard error.
TEST_F(ShellProgramTest, WhenNoFolderCanBeUsedBothSayWhy)
{
    const QString entry = RecordingEntry();
    ASSERT_FALSE(entry.isEmpty());
    kSpoiledFolders[1].spoil(m_home.path(), m_environment);
    const QString cache = Path(QString(100, 'c'));
    m_environment.insert("XDG_CACHE_HOME", cache);
    const QString why = Path("tmp/spectrel-") + QString::number(::getuid()) + ": is a symbolic link, not a folder; " +
                        cache + "/spectrel: is too long for a socket (" + QString::number(cache.size() + 9) +
                        " bytes, at most 91)";

    QString errors;
    EXPECT_EQ(Run(SPECTREL_SHELL_PROGRAM, {"--entry", entry, "open", Write("a.asc")}, nullptr, &errors), 2);
    EXPECT_EQ(errors.toStdString(), ("spectrel-shell: Spectrel cannot be reached: " + why).toStdString());
    EXPECT_TRUE(Started().empty()) << "a Spectrel was started that could not answer";

    EXPECT_EQ(Run(SPECTREL_PROGRAM, {"/Register", Path("a.asc")}, nullptr, &errors), 0);
    const QString said = "spectrel: the desktop's open and print requests cannot reach this Spectrel: " + why;
    EXPECT_EQ(errors.count(said), 1) << errors.toStdString();
}

}  // namespace
