#pragma once
// The running program and the CUPS queue "spectrel-test" (scripts/print-queue
// sets it up as the default printer, its jobs landing as PDF in one file):
// tests are skipped without it and start with no file from earlier jobs.

#include "support/app_fixture.h"

#include <QFile>
#include <QPrinterInfo>
#include <QString>

inline const QString kQueue = QStringLiteral("spectrel-test");
inline const QString kQueueOutput = QStringLiteral("/tmp/spectrel-queue/out.pdf");

class QueueTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        if (!QPrinterInfo::availablePrinterNames().contains(kQueue))
            GTEST_SKIP() << "no CUPS queue " << kQueue.toStdString() << " (scripts/print-queue makes it)";
        QFile::remove(kQueueOutput);
    }
};
