#pragma once
// spectrel::QtPrintDevice: a print job on a QPrinter (a CUPS queue, or a
// PDF file). The job starts when a painter begins on the printer. A job for
// a queue is drawn into a temporary PDF with the queue's page layout (the
// same metrics) and handed to the queue when it ends, with the copies and
// collation chosen: Qt's own queue engine cannot abandon a job, and an
// abandoned job must reach no printer. The hand-over runs on a thread of its
// own while the event loop goes on, so that the window paints and Cancel
// is heard. An abandoned job leaves no
// file: the temporary one, or the print file it was writing, is removed.

#include "cups_job.h"
#include "print_device.h"
#include "printer_dc.h"

#include <QPageLayout>
#include <QPainter>
#include <QString>

class QPrinter;

namespace spectrel {

// Sends what `printer` prints to the PDF file `path` (nothing when empty).
// Done before the job is measured: a file's page may differ from the queue's.
void SetOutputFile(QPrinter& printer, const CString& path);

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
    // Puts the printer back on its queue after a job drawn into a file.
    void RestoreQueue();
    bool SubmitToQueue(const std::function<bool()>& cancelled);

    QPrinter& m_printer;
    QueueHandOver m_handOver;
    CPrinterDC m_dc;
    QPainter m_painter;
    bool m_bFirstPage = true;
    // A queue job: its queue, page layout, copies and the file drawn into.
    QString m_queue;
    QPageLayout m_layout;
    int m_nCopies = 1;
    bool m_bCollate = false;
    QString m_spoolFile;
    CString m_strJobName;
};

}  // namespace spectrel
