// "spectrel /p" and "/pt" run as a user runs them, the built program on the
// test program's own CUPS daemon: the exit status says whether the queue
// took the job (0) or not (1).

#include "support/test_queue.h"
#include "../ui/case_name.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/resource.h>

#include <optional>

namespace {

const QString kRejectingQueue = PrivatePrintServer::kRejectingQueue;

struct PrintRunCase {
    const char* name;
    QStringList arguments;  // "FILE" stands for the spectrum
    QString defaultQueue;   // the user's default printer (PRINTER); empty: the daemon's
    rlim_t fileSizeLimit;   // bytes the program may write to one file (a full disk); 0: no limit
    int exitStatus;
    bool lands;  // the job lands on the default test queue
};

class PrintRequestRunTest : public QueueTest, public testing::WithParamInterface<PrintRunCase> {
protected:
    // Runs the program in a home of its own, with this program's CUPS
    // daemon; its exit code, or nothing when it did not end normally.
    std::optional<int> RunProgram(const QStringList& arguments, const QString& defaultQueue, rlim_t fileSizeLimit,
                                  QString& errors)
    {
        const QTemporaryDir home;
        if (!home.isValid())
            return std::nullopt;
        QProcess program;
        // CUPS_SERVER and CUPS_SERVERROOT point at the test's daemon.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!defaultQueue.isEmpty())
            environment.insert(QStringLiteral("PRINTER"), defaultQueue);
        program.setProcessEnvironment(environment);
        // A write past the limit fails with EFBIG, as one on a full disk does.
        if (fileSizeLimit)
            program.setChildProcessModifier([fileSizeLimit] {
                ::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit {fileSizeLimit, fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            });
        program.start(QStringLiteral(SPECTREL_PROGRAM), arguments);
        const bool ended = program.waitForFinished(kQueueDeadlineMs);
        errors = QString::fromLocal8Bit(program.readAllStandardError());
        if (!ended) {
            program.kill();
            program.waitForFinished(kQueueDeadlineMs);
            return std::nullopt;
        }
        if (program.exitStatus() != QProcess::NormalExit)
            return std::nullopt;
        return program.exitCode();
    }
};

TEST_P(PrintRequestRunTest, ExitsWithWhetherTheQueueTookTheJob)
{
    const PrintRunCase& c = GetParam();
    const QString spectrum = QStringLiteral(SPECTREL_EXAMPLES_DIR "/sample.asc");
    QStringList arguments = c.arguments;
    arguments.replaceInStrings(QStringLiteral("FILE"), spectrum);
    const qsizetype rejectedBefore = Jobs(kRejectingQueue, true).size();
    QString errors;
    const std::optional<int> status = RunProgram(arguments, c.defaultQueue, c.fileSizeLimit, errors);
    ASSERT_TRUE(status.has_value()) << "the program did not end by itself: " << errors.toStdString();
    EXPECT_EQ(*status, c.exitStatus) << errors.toStdString();
    EXPECT_EQ(QueueWroteOutput(), c.lands);
    EXPECT_EQ(Jobs(kRejectingQueue, true).size(), rejectedBefore) << "a rejecting queue holds no job";
}

// The sample's job is far more than 64 KiB of PDF; the program's other
// files (profile, registration) are far less.
constexpr rlim_t kFullDisk = 64 * 1024;

const PrintRunCase kPrintRuns[] = {
    {"PrintOnTheDefaultQueue", {"/p", "FILE"}, {}, 0, 0, true},
    {"PrintToTheTestQueue", {"/pt", "FILE", kQueue, "driver", "port"}, {}, 0, 0, true},
    {"PrintToAQueueThatRejectsJobs", {"/pt", "FILE", kRejectingQueue, "driver", "port"}, {}, 0, 1, false},
    {"PrintOnADefaultQueueThatRejectsJobs", {"/p", "FILE"}, kRejectingQueue, 0, 1, false},
    {"TheJobCannotBeWrittenWhole", {"/p", "FILE"}, {}, kFullDisk, 1, false},
};

INSTANTIATE_TEST_SUITE_P(Runs, PrintRequestRunTest, testing::ValuesIn(kPrintRuns), SPECTREL_CASE_NAMES);

}  // namespace
