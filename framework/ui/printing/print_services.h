#pragma once
// spectrel::PrintServices: what printing asks of the system: the Print and
// Print Setup dialogs, the "Print to File" save dialog, the printers there
// are, and the device of a job. QtPrintServices is the real one, over Qt
// Print Support and CUPS; tests put their own in its place on the
// application's AppPrinting with a ScopedPrintServices.

#include "framework/base/cstring.h"

#include <memory>
#include <vector>

class QPrinter;
class QWidget;
struct CFileDialogRequest;

namespace spectrel {

class PrintDevice;

class PrintServices {
public:
    virtual ~PrintServices() = default;

    // The Print dialog over `printer`, whose queue is `name` (a
    // PrintDialog). OK answers true and leaves the choices: the queue in
    // `name`, the rest in `printer`: the range (QPrinter::printRange,
    // fromPage, toPage), copies, collation, and print to a file (no queue,
    // PdfFormat, to outputFileName; with no file named the "Print to File"
    // dialog asks).
    virtual bool RunPrintDialog(QPrinter& printer, CString& name, QWidget* parent) = 0;
    // The Print Setup dialog the same way: printer, paper, orientation.
    virtual bool RunPrintSetupDialog(QPrinter& printer, CString& name, QWidget* parent) = 0;
    // The "Print to File" save dialog; OK answers the path.
    virtual bool PromptPrintFile(CString& path, const CFileDialogRequest& request, QWidget* parent) = 0;
    // The printers (CUPS queues) there are, and the system's default ("" for none).
    virtual std::vector<CString> PrinterNames() const = 0;
    virtual CString DefaultPrinterName() const = 0;
    // The port of queue `name`, shown in the status dialog: its device URI
    // (`name` itself when the system does not say).
    virtual CString PortName(const CString& name) const = 0;
    // The device of a job on `printer`, queue `name`.
    virtual std::unique_ptr<PrintDevice> MakeDevice(QPrinter& printer, const CString& name) = 0;
};

class QtPrintServices : public PrintServices {
public:
    bool RunPrintDialog(QPrinter& printer, CString& name, QWidget* parent) override;
    bool RunPrintSetupDialog(QPrinter& printer, CString& name, QWidget* parent) override;
    bool PromptPrintFile(CString& path, const CFileDialogRequest& request, QWidget* parent) override;
    std::vector<CString> PrinterNames() const override;
    CString DefaultPrinterName() const override;
    CString PortName(const CString& name) const override;
    std::unique_ptr<PrintDevice> MakeDevice(QPrinter& printer, const CString& name) override;
};

}  // namespace spectrel
