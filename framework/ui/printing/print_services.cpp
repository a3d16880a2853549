#include "print_services.h"

#include "cups_queue.h"
#include "framework/ui/dialogs/file_dialog.h"
#include "framework/ui/resources/resource_loading.h"
#include "framework/ui/text/text_codec.h"
#include "qt_print_device.h"

#include "framework/base/standard_ids.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace spectrel {

namespace {

constexpr int kHighestPageField = 65535;

}  // namespace

void ConfigurePrintDialog(QPrintDialog& dialog)
{
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(1, kHighestPageField);
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    dialog.printer()->setFromTo(1, kHighestPageField);
}

void ConfigurePrintSetupDialog(QPrintDialog& dialog)
{
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    dialog.setWindowTitle(DecodeText(AfxLoadString(AFX_IDS_PRINTSETUP_CAPTION)));
}

namespace {

// Runs `dialog`; on OK the queue it chose becomes `name`.
bool RunOverPrinter(QPrintDialog& dialog, CString& name)
{
    if (dialog.exec() != QDialog::Accepted)
        return false;
    name = EncodeText(dialog.printer()->printerName());
    return true;
}

}  // namespace

bool QtPrintServices::RunPrintDialog(QPrinter& printer, CString& name, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    ConfigurePrintDialog(dialog);
    return RunOverPrinter(dialog, name);
}

bool QtPrintServices::RunPrintSetupDialog(QPrinter& printer, CString& name, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    ConfigurePrintSetupDialog(dialog);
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
    return std::make_unique<QtPrintDevice>(printer);
}

}  // namespace spectrel
