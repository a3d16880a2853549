#include "qt_print_device.h"

#include "framework/ui/text/text_codec.h"

#include <QFile>
#include <QPrinter>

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
    SetOutputFile(m_printer, outputFile);
    if (!m_painter.begin(&m_printer))
        return false;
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
    return m_painter.end();
}

void QtPrintDevice::AbortDoc()
{
    m_dc.AttachPainter(nullptr);
    m_printer.abort();
    if (m_painter.isActive())
        m_painter.end();
    if (m_printer.outputFormat() == QPrinter::PdfFormat && !m_printer.outputFileName().isEmpty())
        QFile::remove(m_printer.outputFileName());
}

}  // namespace spectrel
