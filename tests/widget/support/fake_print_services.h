#pragma once
// Print services for tests: dialogs answered by functions, a chosen list
// of printers, and a device of chosen metrics that records the job's steps
// into one log and the lines drawn on each page.

#include "framework/ui/dialogs/file_dialog.h"
#include "framework/ui/printing/print_services.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct DeviceMetrics {
    int width = 600;
    int height = 990;
    int pitch = 15;     // the height of any text
    int charWidth = 7;  // the advance of any character
};

struct DrawnText {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::string text;
};

class FakePrintServices : public spectrel::PrintServices {
public:
    bool RunPrintDialog(QPrinter& printer, CString& name, QWidget* parent) override;
    bool RunPrintSetupDialog(QPrinter& printer, CString& name, QWidget* parent) override;
    bool PromptPrintFile(CString& path, const CFileDialogRequest& request, QWidget* parent) override;
    std::vector<CString> PrinterNames() const override { return printers; }
    CString DefaultPrinterName() const override { return defaultPrinter; }
    CString PortName(const CString& name) const override { return name + ":port"; }
    std::unique_ptr<spectrel::PrintDevice> MakeDevice(QPrinter& printer, const CString& name) override;

    // The user's answer to each dialog over the printer and its queue's
    // name; accepted unchanged by default.
    using Dialog = std::function<bool(QPrinter&, CString&)>;
    Dialog printDialog = [](QPrinter&, CString&) { return true; };
    Dialog setupDialog = [](QPrinter&, CString&) { return true; };
    std::optional<CString> printFile;  // none: Cancel
    int printDialogs = 0;
    int setupDialogs = 0;
    std::vector<CFileDialogRequest> fileRequests;

    std::vector<CString> printers {"fake-queue"};
    CString defaultPrinter = "fake-queue";
    DeviceMetrics metrics;
    bool startSucceeds = true;
    // Whether the queue takes the finished job (EndDoc).
    bool handOverSucceeds = true;
    // Runs after each page has ended (before input is processed).
    std::function<void()> afterPage;

    std::vector<std::string> log;
    std::vector<std::vector<DrawnText>> pages;  // what each started page holds
    std::vector<CString> printerOfDevice;       // the printer each device was made for
};
