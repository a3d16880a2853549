#pragma once
// spectrel::QtPrintDevice: a print job on a QPrinter (a CUPS queue, or a
// PDF file). The job starts when a painter begins on the printer. A job for
// a queue is drawn into a temporary PDF with the queue's page layout (the
// same metrics) and handed to the queue when it ends, with the copies,
// collation and two-sided printing chosen: Qt's own queue engine cannot
// abandon a job, and an abandoned job must reach no printer. The hand-over
// runs on a thread of its own while the event loop goes on, so that the
// window paints and Cancel is heard. A job for a file is drawn into a
// temporary file that takes the file's place only when the job ends. An
// abandoned job leaves no file of its own, and a print file that was there
// as it was.

#include "cups_job.h"
#include "print_device.h"
#include "printer_dc.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QString>

#include <memory>

namespace spectrel {

class PrintFileOutput;

// Sends what `printer` prints to the PDF file `path` (nothing when empty).
// Done before the job is measured: a file's page may differ from the queue's.
void SetOutputFile(QPrinter& printer, const CString& path);

// The IPP "sides" of a queue job printed in `duplex` mode; empty for
// DuplexAuto, which leaves it to the queue.
QString QueueSides(QPrinter::DuplexMode duplex);

class QtPrintDevice : public PrintDevice {
public:
    explicit QtPrintDevice(QPrinter& printer, QueueHandOver handOver = SubmitToCups);
    ~QtPrintDevice() override;

    CDC& GetDC() override { return m_dc; }
    bool StartDoc(const CString& jobName, const CString& outputFile) override;
    bool StartPage() override;
    bool EndPage() override { return m_painter.isActive(); }
    bool EndDoc(const std::function<bool()>& cancelled) override;
    void AbortDoc() override;

private:
    // Draw a queue's job into a spool file, a print file's into a
    // temporary one; false when that cannot be had.
    bool DrawForQueue();
    bool DrawForFile();
    // Puts the printer back on its queue or print file after a job.
    void RestorePrinter();
    bool SubmitToQueue(const std::function<bool()>& cancelled);

    QPrinter& m_printer;
    QueueHandOver m_handOver;
    CPrinterDC m_dc;
    QPainter m_painter;
    bool m_bFirstPage = true;
    // A queue job: its queue and settings (which drawing into a file
    // drops), and the file drawn into.
    QString m_queue;
    QPageLayout m_layout;
    int m_nCopies = 1;
    bool m_bCollate = false;
    QPrinter::DuplexMode m_duplex = QPrinter::DuplexNone;
    QString m_spoolFile;
    CString m_strJobName;
    // A file job: the file chosen, and its output until the job ends.
    QString m_printFile;
    std::unique_ptr<PrintFileOutput> m_fileOutput;
};

}  // namespace spectrel
