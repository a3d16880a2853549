#pragma once
// spectrel::QtPrintDevice: a print job on a QPrinter (a CUPS queue, or a
// PDF file). The job starts when a painter begins on the printer; a job
// that is abandoned is aborted, and a file it was writing is removed.

#include "print_device.h"
#include "printer_dc.h"

#include <QPainter>

class QPrinter;

namespace spectrel {

// Sends what `printer` prints to the PDF file `path` (nothing when empty).
// Done before the job is measured: a file's page may differ from the queue's.
void SetOutputFile(QPrinter& printer, const CString& path);

class QtPrintDevice : public PrintDevice {
public:
    explicit QtPrintDevice(QPrinter& printer);
    ~QtPrintDevice() override;

    CDC& GetDC() override { return m_dc; }
    bool StartDoc(const CString& jobName, const CString& outputFile) override;
    bool StartPage() override;
    bool EndPage() override { return m_painter.isActive(); }
    bool EndDoc() override;
    void AbortDoc() override;

private:
    QPrinter& m_printer;
    CPrinterDC m_dc;
    QPainter m_painter;
    bool m_bFirstPage = true;
};

}  // namespace spectrel
