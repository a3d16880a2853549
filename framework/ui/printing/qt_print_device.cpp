#include "qt_print_device.h"

#include "framework/ui/text/text_codec.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryFile>

namespace spectrel {

void SetOutputFile(QPrinter& printer, const CString& path)
{
    if (path.IsEmpty())
        return;
    printer.setOutputFileName(QFile::decodeName(QByteArray(path.GetString())));
    // Whatever the name ends in, the print file is a PDF.
    printer.setOutputFormat(QPrinter::PdfFormat);
}

QtPrintDevice::QtPrintDevice(QPrinter& printer) : m_printer(printer), m_dc(&printer) {}

QtPrintDevice::~QtPrintDevice()
{
    if (m_painter.isActive())
        AbortDoc();
}

bool QtPrintDevice::StartDoc(const CString& jobName, const CString& outputFile)
{
    m_printer.setDocName(DecodeText(jobName));
    m_strJobName = jobName;
    SetOutputFile(m_printer, outputFile);
    if (m_printer.outputFormat() == QPrinter::NativeFormat && !m_printer.printerName().isEmpty()) {
        QTemporaryFile spool(QDir::temp().filePath(QStringLiteral("spectrel-job-XXXXXX.pdf")));
        spool.setAutoRemove(false);
        if (!spool.open())
            return false;
        m_spoolFile = spool.fileName();
        m_queue = m_printer.printerName();
        m_layout = m_printer.pageLayout();
        m_nCopies = m_printer.copyCount();
        m_bCollate = m_printer.collateCopies();
        m_printer.setOutputFileName(m_spoolFile);
        m_printer.setPageLayout(m_layout);
    }
    if (!m_painter.begin(&m_printer)) {
        RestoreQueue();
        return false;
    }
    m_dc.AttachPainter(&m_painter);
    m_bFirstPage = true;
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

bool QtPrintDevice::EndDoc()
{
    m_dc.AttachPainter(nullptr);
    const bool written = m_painter.end();
    const bool sent = m_queue.isEmpty() || (written && SubmitToQueue(m_strJobName));
    RestoreQueue();
    return written && sent;
}

void QtPrintDevice::AbortDoc()
{
    m_dc.AttachPainter(nullptr);
    if (m_painter.isActive())
        m_painter.end();
    if (!m_printer.outputFileName().isEmpty())
        QFile::remove(m_printer.outputFileName());
    RestoreQueue();
}

bool QtPrintDevice::SubmitToQueue(const CString& jobName)
{
    QStringList arguments {QStringLiteral("-d"), m_queue,
                           QStringLiteral("-t"), DecodeText(jobName),
                           QStringLiteral("-n"), QString::number(m_nCopies)};
    if (m_bCollate)
        arguments << QStringLiteral("-o") << QStringLiteral("collate=true");
    arguments << QStringLiteral("--") << m_spoolFile;
    QProcess lp;
    lp.start(QStringLiteral("lp"), arguments);
    return lp.waitForFinished(60000) && lp.exitStatus() == QProcess::NormalExit && lp.exitCode() == 0;
}

void QtPrintDevice::RestoreQueue()
{
    if (m_queue.isEmpty())
        return;
    QFile::remove(m_spoolFile);
    m_printer.setOutputFileName(QString());
    m_printer.setPrinterName(m_queue);
    m_printer.setPageLayout(m_layout);
    m_queue.clear();
}

}  // namespace spectrel
