// Handing a finished job to the CUPS queue "spectrel-test": the hand-over
// itself, a job's device keeping the event loop going while it takes,
// and the two-sided choice handed on.

#include "support/pdf_pages.h"
#include "support/test_queue.h"

#include "framework/ui/printing/cups_job.h"
#include "framework/ui/printing/qt_print_device.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <optional>

namespace {

// The test queue that offers two-sided printing.
const QString kDuplexQueue = PrivatePrintServer::kDuplexQueue;

// Each test gets its own temporary folder for the files it hands over; the checks of output and
// jobs go through what QueueTest provides.
class QueueHandOverTest : public QueueTest {
protected:
    // A one-page PDF holding `text`.
    QString MakePdf(const QString& text)
    {
        // The name is fixed, so a second call overwrites the PDF of the first.
        const QString path = m_dir.filePath(QStringLiteral("job.pdf"));
        QPdfWriter writer(path);
        // Declared after the writer, so it is destroyed first and the document is finished by the
        // time the caller has the path.
        QPainter painter(&writer);
        painter.drawText(QPointF(200, 200), text);
        return path;
    }
    QTemporaryDir m_dir;
};

TEST_F(QueueHandOverTest, TheQueueGetsTheWholeJobOrNoneOfIt)
{
    struct Case {
        const char* name;
        QString queue;
        bool fileThere;
        QString sides;
        bool sent;
    };
    const Case cases[] = {
        {"a readable file", kQueue, true, {}, true},
        {"two-sided", kQueue, true, QStringLiteral("two-sided-long-edge"), true},
        {"a file that cannot be read, after the job was made", kQueue, false, {}, false},
        {"a queue that is not there", QStringLiteral("no-such-queue"), true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Output left by the case before would make a failed hand-over look like a delivered one.
        QFile::remove(QueueOutput());
        // missing.pdf is never written, so that case hands over a path with nothing behind it.
        const QString file = c.fileThere ? MakePdf(QStringLiteral("handed over")) : m_dir.filePath("missing.pdf");
        const std::atomic<bool> cancel = false;
        EXPECT_EQ(spectrel::SubmitToCups({c.queue, QStringLiteral("job"), file, 1, false, c.sides}, cancel), c.sent);
        EXPECT_EQ(QueueWroteOutput(), c.sent);
        // Checked in the failing cases too: a job made before its file turned out unreadable must
        // not stay behind on the queue.
        EXPECT_EQ(Jobs(kQueue), QStringList());
        if (c.sent) {
            EXPECT_EQ(PdfPageLines(QueueOutput()), (std::vector<QStringList> {{"handed over"}}));
        }
    }
}

TEST_F(QueueHandOverTest, WhileTheHandOverTakesInputIsProcessedAndCancelAbandonsIt)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(kQueue);
    // Atomic because the hand-over blocks while a timer of this thread has to fire, so it cannot
    // run on this thread.
    std::atomic<bool> handOverSawCancel = false;
    QString spoolFile;
    // A hand-over as slow as a distant queue: it waits for Cancel.
    auto slow = [&](const spectrel::QueueJob& job, const std::atomic<bool>& cancel) {
        spoolFile = job.file;
        // Returns only once the value is no longer false, and a sleeping wait needs a notify after
        // the store to wake up.
        cancel.wait(false);
        handOverSawCancel = cancel.load();
        return false;
    };
    spectrel::QtPrintDevice device(printer, slow);
    ASSERT_TRUE(device.StartDoc("job", CString()));
    ASSERT_TRUE(device.StartPage());
    ASSERT_TRUE(device.EndPage());
    bool userCancelled = false;
    // Fires only if EndDoc keeps processing events; the callback then reports true, the
    // hand-over's flag is set, the wait ends, and EndDoc returns false.
    QTimer::singleShot(100, [&] { userCancelled = true; });
    EXPECT_FALSE(device.EndDoc([&] { return userCancelled; }));
    EXPECT_TRUE(userCancelled) << "the timer fired during the hand-over";
    EXPECT_TRUE(handOverSawCancel);
    // An empty name would let the next check pass without the hand-over ever having run.
    ASSERT_FALSE(spoolFile.isEmpty());
    EXPECT_FALSE(QFile::exists(spoolFile));
    // The caller's printer must not stay pointed at the spool file.
    EXPECT_EQ(printer.printerName(), kQueue);
    EXPECT_TRUE(printer.outputFileName().isEmpty());
}

TEST_F(QueueHandOverTest, TheDuplexChosenGoesToTheQueueAsItsSides)
{
    struct Case {
        QPrinter::DuplexMode duplex;
        QString sides;
    };
    const Case cases[] = {{QPrinter::DuplexNone, QStringLiteral("one-sided")},
                          {QPrinter::DuplexLongSide, QStringLiteral("two-sided-long-edge")},
                          {QPrinter::DuplexShortSide, QStringLiteral("two-sided-short-edge")},
                          {QPrinter::DuplexAuto, QString()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sides.toStdString());
        EXPECT_EQ(spectrel::QueueSides(c.duplex), c.sides);
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(kDuplexQueue);
        printer.setDuplex(c.duplex);
        printer.setCopyCount(2);
        // No value means the hand-over never ran, which differs from a run with an empty sides
        // string, the result expected for DuplexAuto.
        std::optional<QString> handedSides;
        // Records the sides and reports success without touching the queue, so the test prints
        // nothing.
        spectrel::QtPrintDevice device(printer, [&](const spectrel::QueueJob& job, const std::atomic<bool>&) {
            handedSides = job.sides;
            return true;
        });
        ASSERT_TRUE(device.StartDoc("job", CString()));
        ASSERT_TRUE(device.StartPage());
        ASSERT_TRUE(device.EndPage());
        EXPECT_TRUE(device.EndDoc([] { return false; }));
        EXPECT_EQ(handedSides, c.sides);
        // The printer keeps its settings for the next job.
        EXPECT_EQ(printer.duplex(), c.duplex);
        EXPECT_EQ(printer.copyCount(), 2);
    }
}

}  // namespace
