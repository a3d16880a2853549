/*
 * Answers the printing code's requests to the system through Qt's printer classes, the framework's
 * dialogs and a CUPS lookup. Names are converted between CString and QString at this boundary. The
 * class keeps no state: the dialogs work directly on the caller's QPrinter, and MakeDevice hands
 * that same printer to the job's device.
 */
#include "print_services.h"

#include "cups_queue.h"
#include "print_dialog.h"
#include "framework/ui/dialogs/file_dialog.h"
#include "framework/ui/drawing/text_codec.h"
#include "qt_print_device.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace spectrel {

namespace {

// Runs `dialog`; on OK the queue it chose becomes `name`.
bool RunOverPrinter(QPrintDialog& dialog, CString& name)
{
    // Cancelling leaves `name` as the caller passed it.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    name = EncodeText(dialog.printer()->printerName());
    return true;
}

}  // namespace

bool QtPrintServices::RunPrintDialog(QPrinter& printer, CString& name, QWidget* parent)
{
    PrintDialog dialog(printer, PrintDialog::Kind::print, parent);
    return RunOverPrinter(dialog, name);
}

bool QtPrintServices::RunPrintSetupDialog(QPrinter& printer, CString& name, QWidget* parent)
{
    PrintDialog dialog(printer, PrintDialog::Kind::setup, parent);
    return RunOverPrinter(dialog, name);
}

bool QtPrintServices::PromptPrintFile(CString& path, const CFileDialogRequest& request, QWidget* parent)
{
    return DoPromptFileName(path, request, parent);
}

std::vector<CString> QtPrintServices::PrinterNames() const
{
    std::vector<CString> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        names.push_back(EncodeText(name));
    return names;
}

CString QtPrintServices::DefaultPrinterName() const
{
    return EncodeText(QPrinterInfo::defaultPrinterName());
}

CString QtPrintServices::PortName(const CString& name) const
{
    // Qt tells no queue's device URI; CUPS does.
    const QString uri = QueueDeviceUri(DecodeText(name));
    return uri.isEmpty() ? name : EncodeText(uri);
}

std::unique_ptr<PrintDevice> QtPrintServices::MakeDevice(QPrinter& printer, const CString&)
{
    // The device refers to `printer` and puts its settings back when the job ends, so the printer
    // must outlive it. The queue name is not needed here because the device reads it from the
    // printer.
    return std::make_unique<QtPrintDevice>(printer);
}

}  // namespace spectrel
