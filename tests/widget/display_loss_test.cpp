// The display going away under the running program (a closed remote
// session, a crashed X server): the program ends with its own exit status,
// not a signal, its profile written as a normal exit writes it (the file
// opened is in the recent-file list), and neither its conversation socket,
// a settings lock or temporary file, nor a core is left. Each case starts
// the real program on an Xvfb of its own and kills that server by its
// process id once the program's window shows: in the main loop, with a
// modal dialog's loop running, and under the message box of a start-up
// whose file is missing (before the loop, where nothing is written).

#include "support/app_fixture.h"
#include "support/private_x_server.h"

#include "framework/ui/application/exit_during_run.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int kWaitMs = kEventDeadlineMs;

// The files under `folder` that match `pattern`, one blank between them.
std::string FilesUnder(const QString& folder, const QString& pattern)
{
    QStringList files;
    QDirIterator it(folder, {pattern}, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files.join(QLatin1Char(' ')).toStdString();
}

// Runs xdotool on `display` to its end; false, with its message, when it
// fails or has not ended by the deadline (--sync waits for a window).
testing::AssertionResult RunXdotool(const QString& display, const QStringList& args)
{
    QProcess xdotool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    xdotool.setProcessEnvironment(environment);
    xdotool.start(QStringLiteral("xdotool"), args);
    if (!xdotool.waitForFinished(kWaitMs)) {
        xdotool.kill();
        xdotool.waitForFinished(kWaitMs);
        return testing::AssertionFailure() << "xdotool " << args.join(' ').toStdString() << " did not end";
    }
    if (xdotool.exitStatus() != QProcess::NormalExit || xdotool.exitCode() != 0)
        return testing::AssertionFailure()
               << "xdotool " << args.join(' ').toStdString() << ": " << xdotool.readAllStandardError().toStdString();
    return testing::AssertionSuccess();
}

struct DisplayLossCase {
    const char* name;
    // The file named on the command line, copied from the sample when it is
    // to open, and the window that shows once the program has started.
    const char* file;
    bool fileExists;
    const char* firstWindow;
    // Keys pressed in the program's window before the display goes (one
    // blank between keys), and the window they bring up (empty: none, the
    // main loop runs).
    const char* keys;
    const char* windowShown;
    // Whether the loop ran: the profile is then written with the file in
    // its recent-file list; before it, nothing is written.
    bool profileWritten;
};

class DisplayLossTest : public ::testing::TestWithParam<DisplayLossCase> {};

TEST_P(DisplayLossTest, EndsWithItsOwnStatusAndItsProfileWritten)
{
    EnsureApplication();
    const QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString config = home.filePath(QStringLiteral("config"));
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    ASSERT_TRUE(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const DisplayLossCase& loss = GetParam();
    const QString document = home.filePath(QString::fromLatin1(loss.file));
    if (loss.fileExists) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(SPECTREL_EXAMPLES_DIR "/sample.asc"), document));
    }

    PrivateXServer server;
    ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("DISPLAY"), server.Display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(home.path());
    program.start(QStringLiteral(SPECTREL_PROGRAM), {document});
    ASSERT_TRUE(program.waitForStarted(kWaitMs));

    ASSERT_TRUE(RunXdotool(server.Display(),
                           {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                            QStringLiteral("--name"), QString::fromLatin1(loss.firstWindow)}))
        << program.readAllStandardError().toStdString();
    if (*loss.keys) {
        const QStringList keys = QString::fromLatin1(loss.keys).split(QLatin1Char(' '));
        ASSERT_TRUE(
            RunXdotool(server.Display(),
                       QStringList {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--name"), QString::fromLatin1(loss.firstWindow),
                                    QStringLiteral("windowfocus"), QStringLiteral("--sync"), QStringLiteral("key")} +
                           keys));
        ASSERT_TRUE(RunXdotool(server.Display(),
                               {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                QStringLiteral("--name"), QString::fromLatin1(loss.windowShown)}));
    }
    server.Kill();

    ASSERT_TRUE(program.waitForFinished(kWaitMs));
    const std::string errors = program.readAllStandardError().toStdString();
    ASSERT_EQ(program.exitStatus(), QProcess::NormalExit) << "signal " << program.exitCode() << ": " << errors;
    EXPECT_EQ(program.exitCode(), spectrel::kExitDuringRunStatus) << errors;
    EXPECT_EQ(FilesUnder(home.path(), QStringLiteral("*.lock")), "");
    EXPECT_EQ(FilesUnder(runtime, QStringLiteral("*")), "");
    EXPECT_EQ(FilesUnder(home.path(), QStringLiteral("core*")), "");
    const std::string profiles = FilesUnder(config, QStringLiteral("Spectrel.ini*"));
    if (!loss.profileWritten) {
        EXPECT_EQ(profiles, "");
        return;
    }
    // The profile alone, no temporary beside it.
    const QString profilePath = config + QStringLiteral("/Local AppWizard-Generated Applications/Spectrel.ini");
    ASSERT_EQ(profiles, profilePath.toStdString());
    QFile profile(profilePath);
    ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(profile.readAll().contains(QFile::encodeName(document))) << profiles;
}

const DisplayLossCase kDisplayLossCases[] = {
    {"InTheMainLoop", "opened.asc", true, "opened.asc", "", "", true},
    {"WithTheAboutBoxOpen", "opened.asc", true, "opened.asc", "alt+h a", "About Spectrel", true},
    {"UnderAStartUpMessageBox", "missing.asc", false, "^Spectrel$", "", "", false},
};

INSTANTIATE_TEST_SUITE_P(Ends, DisplayLossTest, ::testing::ValuesIn(kDisplayLossCases),
                         [](const ::testing::TestParamInfo<DisplayLossCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
