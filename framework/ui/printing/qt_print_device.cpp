/*
 * Runs one print job by painting into a file and then delivering it. StartDoc points the printer
 * at a drawing file, either for a queue or for a named print file, and starts the painter; EndDoc
 * finishes the drawing and submits or commits it. AbortDoc drops the job, and each of these
 * endings goes through RestorePrinter, which gives the caller's printer its settings back.
 */
#include "qt_print_device.h"

#include "framework/ui/drawing/text_codec.h"
#include "print_file_output.h"

#include <QFile>
#include <QPrinter>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

namespace spectrel {

namespace {

// How often a hand-over asks whether the user cancelled.
constexpr int kCancelPollMs = 50;

}  // namespace

// DuplexAuto matches no row and gives a null string, so no sides are named.
QString QueueSides(QPrinter::DuplexMode duplex)
{
    static const struct {
        QPrinter::DuplexMode duplex;
        const char* sides;
    } kSides[] = {{QPrinter::DuplexNone, "one-sided"},
                  {QPrinter::DuplexLongSide, "two-sided-long-edge"},
                  {QPrinter::DuplexShortSide, "two-sided-short-edge"}};
    for (const auto& [mode, sides] : kSides)
        if (mode == duplex)
            return QString::fromLatin1(sides);
    return {};
}

void SetOutputFile(QPrinter& printer, const CString& path)
{
    if (path.IsEmpty())
        return;
    printer.setOutputFileName(QFile::decodeName(QByteArray(path.GetString())));
    // Whatever the name ends in, the print file is a PDF.
    printer.setOutputFormat(QPrinter::PdfFormat);
}

QtPrintDevice::QtPrintDevice(QPrinter& printer, QueueHandOver handOver)
    : m_printer(printer), m_handOver(std::move(handOver)), m_dc(&printer)
{
}

QtPrintDevice::~QtPrintDevice()
{
    // A job still open when the device goes is abandoned, which also restores the printer.
    if (m_painter.isActive())
        AbortDoc();
}

bool QtPrintDevice::StartDoc(const CString& jobName, const CString& outputFile)
{
    m_printer.setDocName(DecodeText(jobName));
    m_strJobName = jobName;
    SetOutputFile(m_printer, outputFile);
    // Read after SetOutputFile, which switches the printer to PDF when a file is named, so such a
    // job never counts as a queue job.
    const bool queueJob = m_printer.outputFormat() == QPrinter::NativeFormat && !m_printer.printerName().isEmpty();
    // The output must be redirected before begin, which starts writing to the file name then set.
    if (!(queueJob ? DrawForQueue() : DrawForFile()) || !m_painter.begin(&m_printer)) {
        RestorePrinter();
        return false;
    }
    m_dc.AttachPainter(&m_painter);
    m_bFirstPage = true;
    return true;
}

bool QtPrintDevice::DrawForQueue()
{
    m_spoolFile = NewDrawingFile();
    if (m_spoolFile.isEmpty())
        return false;
    // A non-empty m_queue marks a queue job for EndDoc and RestorePrinter. The settings are saved
    // because drawing to a file takes the printer off its queue; the layout is applied again
    // afterwards so that pages keep the queue's paper.
    m_queue = m_printer.printerName();
    m_layout = m_printer.pageLayout();
    m_nCopies = m_printer.copyCount();
    m_bCollate = m_printer.collateCopies();
    m_duplex = m_printer.duplex();
    m_printer.setOutputFileName(m_spoolFile);
    m_printer.setPageLayout(m_layout);
    return true;
}

bool QtPrintDevice::DrawForFile()
{
    m_printFile = m_printer.outputFileName();
    if (m_printFile.isEmpty())
        return true;
    m_fileOutput = std::make_unique<PrintFileOutput>();
    if (!m_fileOutput->Open(m_printFile))
        return false;
    m_printer.setOutputFileName(m_fileOutput->DrawingPath());
    return true;
}

bool QtPrintDevice::StartPage()
{
    if (!m_painter.isActive())
        return false;
    // The painter starts on the first page; each later one is asked for.
    const bool started = m_bFirstPage || m_printer.newPage();
    m_bFirstPage = false;
    return started;
}

bool QtPrintDevice::EndDoc(const std::function<bool()>& cancelled)
{
    m_dc.AttachPainter(nullptr);
    const bool written = m_painter.end();
    // Nothing is delivered unless the painter finished properly. A job with neither a print file
    // nor a queue has nothing left to hand over and counts as sent.
    const bool sent = written && (m_fileOutput        ? m_fileOutput->Commit()
                                  : m_queue.isEmpty() ? true
                                                      : SubmitToQueue(cancelled));
    // Comes after the delivery, as it removes the drawing file that the hand-over reads.
    RestorePrinter();
    return sent;
}

void QtPrintDevice::AbortDoc()
{
    m_dc.AttachPainter(nullptr);
    if (m_painter.isActive())
        m_painter.end();
    RestorePrinter();
}

bool QtPrintDevice::SubmitToQueue(const std::function<bool()>& cancelled)
{
    QueueJob job {m_queue, DecodeText(m_strJobName), m_spoolFile, m_nCopies, m_bCollate, QueueSides(m_duplex)};
    std::atomic<bool> cancel = false;
    bool sent = false;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Runs on the calling thread, so `cancelled` may look at the dialog, and is asked no more
        // after its first yes. The notification wakes a hand-over that is waiting on the flag.
        if (!cancel.load() && cancelled()) {
            cancel.store(true);
            cancel.notify_all();
        }
    });
    poll.start(kCancelPollMs);
    // A thread of the standard library, joined: its end orders its writes
    // before the reads here for every tool that checks threads (a QThread's
    // wait happens inside Qt, where ThreadSanitizer does not see it). The
    // loop's quit is posted, so it is taken once the loop runs.
    std::thread worker([&] {
        sent = m_handOver(job, cancel);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Keeps input flowing so that a click on Cancel arrives. Cancelling does not end the loop,
    // only the worker's return does, so the locals it refers to stay alive.
    loop.exec();
    worker.join();
    return sent;
}

void QtPrintDevice::RestorePrinter()
{
    // Each half acts only if its job was set up and clears its own mark, so calling this again
    // does no harm.
    if (m_fileOutput) {
        m_fileOutput.reset();
        m_printer.setOutputFileName(m_printFile);
    }
    if (m_queue.isEmpty())
        return;
    QFile::remove(m_spoolFile);
    // An empty file name ends printing to a file. The queue is chosen next and the saved settings
    // follow, since choosing a printer can change them.
    m_printer.setOutputFileName(QString());
    m_printer.setPrinterName(m_queue);
    m_printer.setPageLayout(m_layout);
    m_printer.setCopyCount(m_nCopies);
    m_printer.setCollateCopies(m_bCollate);
    m_printer.setDuplex(m_duplex);
    m_queue.clear();
}

}  // namespace spectrel
