#pragma once
// The running program and the test program's own CUPS daemon, whose default
// printer "spectrel-test" writes its jobs as PDF into one file: each test
// starts with no file from earlier jobs, and fails (never skips) when the
// daemon could not start.

#include "support/app_fixture.h"
#include "support/private_print_server.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

inline const QString kQueue = PrivatePrintServer::kQueue;

// A generous bound for anything the daemon does; only a hang reaches it.
constexpr int kQueueDeadlineMs = 60000;

class QueueTest : public AppTest {
protected:
    void SetUp() override
    {
        // Before the program starts: the client library keeps the first
        // daemon it reaches.
        PrivatePrintServer& server = PrivatePrintServer::Shared();
        AppTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(server.Running()) << server.Error().toStdString();
        QFile::remove(QueueOutput());
    }
    static QString QueueOutput() { return PrivatePrintServer::Shared().QueueOutput(); }

    // The jobs of `queue`: those not finished yet, or with `all`, every
    // job since the daemon started, by their ids.
    static QStringList Jobs(const QString& queue, bool all = false);
    // Waits for the queue to finish its jobs, and answers whether it wrote its file.
    static bool QueueWroteOutput()
    {
        EXPECT_TRUE(QTest::qWaitFor([] { return Jobs(kQueue).isEmpty(); }, kQueueDeadlineMs))
            << "the queue still holds jobs " << Jobs(kQueue).join(u' ').toStdString();
        return QFile::exists(QueueOutput());
    }
};
