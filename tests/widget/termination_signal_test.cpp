// SIGTERM and SIGHUP end the real program through its normal exit: status
// 0, the profile written (the file opened on the command line is in the
// recent-file list) and no settings lock file left behind.

#include "support/app_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

constexpr int kWaitMs = kEventDeadlineMs;

// True once process `pid` catches `signal` (its handler is installed).
bool CatchesSignal(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    // A process that is already gone also gives false, so the caller must look at the process
    // state to tell the two apart.
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // SigCgt is a hexadecimal mask in which bit n-1 stands for signal n: for SIGTERM, 15, the
    // value is shifted right by 14 and its lowest bit tested.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1u;
    return false;
}

QStringList FilesUnder(const QString& folder, const QString& pattern)
{
    QStringList files;
    QDirIterator it(folder, {pattern}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

struct TerminationCase {
    const char* name;
    int signal;
};

class TerminationSignalTest : public ::testing::TestWithParam<TerminationCase> {};

TEST_P(TerminationSignalTest, EndsThroughTheNormalExit)
{
    EnsureApplication();
    // Declared before the process, so destroyed after it: a program still running after a failed
    // assertion is killed before its folder is deleted.
    const QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString config = home.filePath(QStringLiteral("config"));
    const QString document = home.filePath(QStringLiteral("opened.asc"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SPECTREL_EXAMPLES_DIR "/sample.asc"), document));

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These folders all lie in the temporary home, which keeps the user's own settings out of the
    // run and lets the checks below count files.
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(SPECTREL_PROGRAM), {document});
    ASSERT_TRUE(program.waitForStarted(kWaitMs));

    // A signal that comes once the handler is in place waits for the loop.
    const int signal = GetParam().signal;
    const auto catches = [&] { return CatchesSignal(program.processId(), signal); };
    // The wait runs the event loop, through which QProcess learns of an early end; either outcome
    // stops it, and the next assertion tells which came. A signal sent before the handler is
    // installed would kill the program by default action.
    ASSERT_TRUE(QTest::qWaitFor([&] { return catches() || program.state() != QProcess::Running; }, kWaitMs))
        << "the program never came to catch the signal";
    ASSERT_TRUE(catches()) << "the program ended first: " << program.readAllStandardError().toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), signal), 0);

    ASSERT_TRUE(program.waitForFinished(kWaitMs));
    // QProcess reports CrashExit for a process killed by a signal, so this fails if the handler
    // did not lead to an ordinary exit.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QStringList profiles = FilesUnder(config, QStringLiteral("*.ini"));
    ASSERT_EQ(profiles.size(), 1);
    QFile profile(profiles.front());
    ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
    // The path is looked for as raw bytes anywhere in the profile, without parsing its entries.
    EXPECT_TRUE(profile.readAll().contains(QFile::encodeName(document))) << profiles.front().toStdString();
    // The whole home is searched, hidden files included, since the lock could lie outside the
    // config folder.
    EXPECT_EQ(FilesUnder(home.path(), QStringLiteral("*.lock")), QStringList());
}

const TerminationCase kTerminationCases[] = {
    {"Sigterm", SIGTERM},
    {"Sighup", SIGHUP},
};

// The case name ends the test's name, as in
// Signals/TerminationSignalTest.EndsThroughTheNormalExit/Sigterm, so it must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalTest, ::testing::ValuesIn(kTerminationCases),
                         [](const ::testing::TestParamInfo<TerminationCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
