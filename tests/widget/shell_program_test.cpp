// The shell integration end to end, with the built programs in a home of
// their own: the registration as the freedesktop tools and Qt see it, and
// spectrel-shell handing files to a running Spectrel, starting one when
// none runs.

#include "support/app_fixture.h"

#include "framework/base/conversation_folder.h"
#include "framework/base/conversation_frame.h"
#include "framework/ui/application/shell_registration.h"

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
#include <QThread>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <map>
#include <set>

namespace {

constexpr int kWaitMs = 20000;

class ShellProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        UseUserFolders(m_home.path());
    }
    void TearDown() override
    {
        // A Spectrel that spectrel-shell started is nobody's child here.
        for (const std::string& socket : spectrel::conversation::ListInstanceSockets(Folder())) {
            const pid_t pid =
                static_cast<pid_t>(std::stol(QFileInfo(QString::fromStdString(socket)).baseName().toStdString()));
            ::kill(pid, SIGTERM);
            for (int waited = 0; ::kill(pid, 0) == 0 && waited < kWaitMs; waited += 20)
                QThread::msleep(20);
        }
    }

    static std::string Folder() { return spectrel::conversation::SocketFolder(); }
    QString Path(const QString& name) const { return m_home.filePath(name); }
    QString Write(const QString& name, const QByteArray& bytes = "#DATA\n1\n2\n") const
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // Runs `program` to its end; answers its exit code (-1 when it did not end).
    static int Run(const QString& program, const QStringList& arguments, QString* output = nullptr)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        if (!process.waitForFinished(kWaitMs))
            return -1;
        if (output)
            *output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    // True while a spectrel-shell for `file` runs.
    static bool ShellSideRunsFor(const QString& file)
    {
        for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
            QFile cmdline("/proc/" + pid + "/cmdline");
            if (!cmdline.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = cmdline.readAll();
            if (line.contains("spectrel-shell") && line.contains(QFile::encodeName(file)))
                return true;
        }
        return false;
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
    if (!QStandardPaths::findExecutable("gio").isEmpty()) {
        // GLib sniffs the content against the PGP types' own rule.
        EXPECT_EQ(Run("gio", {"info", "-a", "standard::content-type", signature}, &output), 0);
        EXPECT_TRUE(output.contains("application/pgp-signature")) << output.toStdString();
    }
}

TEST_F(ShellProgramTest, ASecondStartRewritesNothing)
{
    EXPECT_EQ(Run(SPECTREL_PROGRAM, {"/Register", Path("x.asc")}), 0);
    const std::set<QString> files = OurFiles();
    std::map<QString, QDateTime> written;
    for (const QString& file : files)
        written[file] = QFileInfo(Path(file)).lastModified();
    QThread::msleep(20);
    EXPECT_EQ(Run(SPECTREL_PROGRAM, {"/Register", Path("x.asc")}), 0);
    EXPECT_EQ(OurFiles(), files);
    for (const QString& file : files)
        EXPECT_EQ(QFileInfo(Path(file)).lastModified(), written[file]) << file.toStdString();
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
    names.fileTypeName = "Spectrel.Document";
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
    const pid_t pid =
        static_cast<pid_t>(std::stol(QFileInfo(QString::fromStdString(sockets.front())).baseName().toStdString()));
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    for (int waited = 0; ::kill(pid, 0) == 0 && waited < kWaitMs; waited += 20)
        QThread::msleep(20);
    const QSettings profile(Path("config/Local AppWizard-Generated Applications/Spectrel.ini"), QSettings::IniFormat);
    EXPECT_EQ(profile.value("Recent File List/File1").toString(), second);
    EXPECT_EQ(profile.value("Recent File List/File2").toString(), first);
    EXPECT_TRUE(spectrel::conversation::ListInstanceSockets(Folder()).empty()) << "its socket went with it";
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
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    EXPECT_EQ(Run("xdg-open", {sample}), 0);
    qunsetenv("XDG_CURRENT_DESKTOP");
    for (int waited = 0; spectrel::conversation::ListInstanceSockets(Folder()).empty() && waited < kWaitMs;
         waited += 20)
        QThread::msleep(20);
    const std::vector<std::string> sockets = spectrel::conversation::ListInstanceSockets(Folder());
    ASSERT_EQ(sockets.size(), 1u);
    // The open arrives through spectrel-shell, which xdg-open does not wait for.
    for (int waited = 0; ShellSideRunsFor(sample) && waited < kWaitMs; waited += 20)
        QThread::msleep(20);
    EXPECT_FALSE(ShellSideRunsFor(sample));
    const QString ini = Path("config/Local AppWizard-Generated Applications/Spectrel.ini");
    const pid_t pid =
        static_cast<pid_t>(std::stol(QFileInfo(QString::fromStdString(sockets.front())).baseName().toStdString()));
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    for (int waited = 0; ::kill(pid, 0) == 0 && waited < kWaitMs; waited += 20)
        QThread::msleep(20);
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
    for (int waited = 0; spectrel::conversation::ListInstanceSockets(folder).empty() && waited < kWaitMs; waited += 20)
        QThread::msleep(20);
    const std::vector<std::string> sockets = spectrel::conversation::ListInstanceSockets(folder);
    ASSERT_EQ(sockets.size(), 1u);

    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, sockets.front().c_str());
    ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const std::string initiate = spectrel::conversation::EncodeFrame(
        spectrel::conversation::Kind::Initiate, spectrel::conversation::InitiateBody("spectrel", "system"));
    (void)::send(fd, initiate.data(), initiate.size(), MSG_NOSIGNAL);
    timeval timeout {5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    char answer[16];
    EXPECT_LE(::recv(fd, answer, sizeof answer, 0), 0) << "closed without an answer";
    ::close(fd);

    program.terminate();
    EXPECT_TRUE(program.waitForFinished(kWaitMs));
}

}  // namespace
