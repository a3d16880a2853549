#include "print_loop.h"

#include "app_printing.h"
#include "framework/ui/application/win_app.h"
#include "framework/ui/dialogs/file_dialog.h"
#include "framework/ui/dialogs/message_box.h"
#include "framework/ui/frames/disabled_main_window.h"
#include "framework/ui/frames/view.h"
#include "framework/ui/frames/wnd.h"
#include "framework/ui/models/print_range.h"
#include "framework/ui/resources/resource_loading.h"
#include "framework/ui/drawing/cdc.h"
#include "framework/ui/drawing/text_codec.h"
#include "print_device.h"
#include "print_info.h"
#include "print_status_dialog.h"
#include "qt_print_device.h"

#include "framework/base/standard_ids.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QWidget>

#include <algorithm>

namespace spectrel {

namespace {

QWidget* MainWidget()
{
    CWinApp* app = AfxGetApp();
    return app && app->GetMainWnd() ? app->GetMainWnd()->GetWidget() : nullptr;
}

AppPrinting& Printing()
{
    return AfxGetApp()->GetPrinting();
}

bool HasPrinter(const PrintServices& services, const CString& name)
{
    const std::vector<CString> names = services.PrinterNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A printer chosen in the dialog that is no longer there (a file is always there).
bool PrinterVanished(const PrintServices& services, const QPrinter& printer, const CString& name)
{
    return printer.outputFileName().isEmpty() && !name.IsEmpty() && !HasPrinter(services, name);
}

// The print file the dialog proposes for job `docName`: named after it
// (Qt's rule: the last extension gives way to ".pdf"), in the folder of the
// printer's last print file; none when it has printed to no file.
void ProposePrintFile(QPrinter& printer, const CString& docName)
{
    printer.setDocName(DecodeText(docName));
    const QString earlier = printer.outputFileName();
    if (earlier.isEmpty())
        return;
    const QString base = QFileInfo(QFile::decodeName(QByteArray(docName.GetString()))).completeBaseName();
    const QString name = (base.isEmpty() ? QStringLiteral("print") : base) + QStringLiteral(".pdf");
    printer.setOutputFileName(QFileInfo(earlier).dir().filePath(name));
}

// The Print dialog over the selection (or the default printer); its choice
// becomes the selection. Shown again when the chosen printer has gone.
bool RunPrintDialog(CPrintInfo& info)
{
    AppPrinting& printing = Printing();
    for (;;) {
        DialogPrinter choice = printing.PrinterForDialog();
        QPrinter* printer = choice.printer;
        printer->setPrintRange(QPrinter::AllPages);
        printer->setFromTo(1, static_cast<int>(CPrintInfo::kUnknownMaxPage));
        ProposePrintFile(*printer, info.m_strDocName);
        if (!printing.Services().RunPrintDialog(*printer, choice.name, MainWidget()))
            return false;
        printing.KeepChoice(choice);
        const CString& name = choice.name;
        if (PrinterVanished(printing.Services(), *printer, name)) {
            printing.DropSelection();
            continue;
        }
        info.m_pPrinter = printing.GetSelection();
        info.m_strPrinterName = name;
        if (printer->printRange() == QPrinter::PageRange) {
            info.SetFromPage(static_cast<std::uint32_t>(std::max(printer->fromPage(), 1)));
            info.SetToPage(static_cast<std::uint32_t>(std::max(printer->toPage(), 1)));
        }
        if (!printer->outputFileName().isEmpty())
            info.m_strOutputFile = EncodeText(printer->outputFileName());
        return true;
    }
}

// The selection, else the default printer made the selection; null when
// there is no printer at all.
bool UseSelectionOrDefault(CPrintInfo& info)
{
    AppPrinting& printing = Printing();
    const CString defaultName = printing.Services().DefaultPrinterName();
    if (!printing.GetSelection() && !defaultName.IsEmpty())
        printing.SetSelection(printing.MakePrinter(defaultName), defaultName);
    info.m_pPrinter = printing.GetSelection();
    info.m_strPrinterName = printing.GetSelectionName();
    return info.m_pPrinter != nullptr;
}

bool PreparePreview(CPrintInfo& info)
{
    if (UseSelectionOrDefault(info))
        return true;
    AppPrinting& printing = Printing();
    DialogPrinter choice = printing.PrinterForDialog();
    if (!printing.Services().RunPrintSetupDialog(*choice.printer, choice.name, MainWidget()))
        return false;
    printing.KeepChoice(choice);
    return UseSelectionOrDefault(info);
}

// A printer of the run's own, on queue `name`.
void UseOwnPrinter(CPrintInfo& info, const CString& name)
{
    info.m_strPrinterName = name;
    info.m_ownPrinter = Printing().MakePrinter(name);
    info.m_pPrinter = info.m_ownPrinter.get();
}

bool PrepareDirect(CPrintInfo& info)
{
    AppPrinting& printing = Printing();
    if (printing.m_shellPrinter) {
        UseOwnPrinter(info, printing.m_shellPrinter->printer);
        return true;
    }
    // A direct print goes to a printer, never over the file of an earlier
    // print to a file: such a selection gives way to the default printer.
    const QPrinter* selection = printing.GetSelection();
    const bool selectionPrintsToFile = selection && !selection->outputFileName().isEmpty();
    if (!selectionPrintsToFile && UseSelectionOrDefault(info))
        return true;
    const CString defaultName = printing.Services().DefaultPrinterName();
    if (selectionPrintsToFile && !defaultName.IsEmpty()) {
        UseOwnPrinter(info, defaultName);
        return true;
    }
    // No printer at all: the user may choose one.
    return RunPrintDialog(info);
}

// A print to a file whose file the Print dialog did not name: no queue, no
// file. (A printer on a queue that the system does not know draws a PDF
// as well, but keeps the queue's name.)
bool FileStillToBeNamed(const CPrintInfo& info)
{
    return info.m_strPrinterName.IsEmpty() && info.m_pPrinter->outputFormat() == QPrinter::PdfFormat &&
           info.m_strOutputFile.IsEmpty();
}

// The "Print to File" dialog; answers false on Cancel.
bool PromptOutputFile(CPrintInfo& info)
{
    CFileDialogRequest request;
    request.open = false;
    request.title = AfxLoadString(AFX_IDS_PRINTTOFILE_CAPTION);
    request.defaultExtension = AfxLoadString(AFX_IDS_PRINTDEFAULTEXT);
    request.proposedName = AfxLoadString(AFX_IDS_PRINTDEFAULT);
    // "Name|pattern|Name|pattern||": the names, in order.
    const QStringList parts = DecodeText(AfxLoadString(AFX_IDS_PRINTFILTER)).split(u'|', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); i += 2)
        request.filters.push_back(EncodeText(parts[i]));
    CString path;
    if (!Printing().Services().PromptPrintFile(path, request, MainWidget()))
        return false;
    info.m_strOutputFile = path;
    return true;
}

// Closes the status dialog and gives the activation back to the main window.
void CloseStatus(PrintStatusDialog& status)
{
    status.close();
    if (QWidget* main = MainWidget())
        main->activateWindow();
}

CString PageText(std::uint32_t page)
{
    CString text;
    text.Format(AfxLoadString(AFX_IDS_PRINTPAGENUM).GetString(), page);
    return text;
}

// Steps through the clamped range; false when the job is to be abandoned.
bool PrintPages(CView& view, CPrintInfo& info, PrintDevice& device, PrintStatusDialog& status)
{
    CDC& dc = device.GetDC();
    const PrintRange range =
        ClampPrintRange(info.GetFromPage(), info.GetToPage(), info.GetMinPage(), info.GetMaxPage());
    for (std::uint32_t page = range.from;;
         page = static_cast<std::uint32_t>(static_cast<std::int64_t>(page) + range.step)) {
        info.m_nCurPage = page;
        view.OnPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting)
            return true;
        status.SetPageText(DecodeText(PageText(page)));
        info.m_rectDraw = {0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)};
        if (!device.StartPage())
            return false;
        view.OnPrepareDC(&dc, &info);
        view.OnPrint(&dc, &info);
        if (!device.EndPage())
            return false;
        QCoreApplication::processEvents();
        if (status.Cancelled())
            return false;
        if (page == range.to)
            return true;
    }
}

}  // namespace

bool PreparePrinting(CPrintInfo& info)
{
    info.SetFromPage(info.GetMinPage());
    info.SetToPage(info.GetMaxPage());
    const bool prepared = info.m_bPreview  ? PreparePreview(info)
                          : info.m_bDirect ? PrepareDirect(info)
                                           : RunPrintDialog(info);
    if (!prepared || !info.m_pPrinter)
        return false;
    info.m_nNumPreviewPages = AfxGetApp()->GetNumPreviewPages();
    return true;
}

namespace {

// The print command's run; true when the job reached its printer or file.
bool PrintJob(CView& view, bool direct)
{
    AppPrinting& printing = Printing();
    CPrintInfo info;
    info.m_bDirect = direct;
    const CDocument* document = view.GetDocument();
    info.m_strDocName = document ? document->GetTitle() : CString();
    if (direct && printing.m_shellPrinter && !HasPrinter(printing.Services(), printing.m_shellPrinter->printer)) {
        AfxMessageBox(AfxLoadString(AFX_IDP_FAILED_TO_START_PRINT));
        return false;
    }
    if (!view.OnPreparePrinting(&info))
        return false;
    // The file of a print to a file is asked for once: the Print dialog's
    // own, else the "Print to File" dialog's.
    if (!direct && FileStillToBeNamed(info) && !PromptOutputFile(info))
        return false;

    SetOutputFile(*info.m_pPrinter, info.m_strOutputFile);
    const CString& jobName = info.m_strDocName;
    const CString port = info.m_strOutputFile.IsEmpty()
                             ? printing.Services().PortName(info.m_strPrinterName)
                             : EncodeText(QFileInfo(DecodeText(info.m_strOutputFile)).fileName());
    std::unique_ptr<PrintDevice> device = printing.Services().MakeDevice(*info.m_pPrinter, info.m_strPrinterName);
    CDC& dc = device->GetDC();
    view.OnBeginPrinting(&dc, &info);
    // The top of the page fields (All) stands for the last page, even past
    // 16-bit page numbers.
    if (info.GetToPage() == CPrintInfo::kUnknownMaxPage)
        info.SetToPage(info.GetMaxPage());

    DisabledMainWindow disabled;
    PrintStatusDialog status(DecodeText(AfxGetApp()->m_pszAppName), DecodeText(jobName),
                             DecodeText(info.m_strPrinterName), DecodeText(port));
    status.ShowCentred(MainWidget());
    if (!device->StartDoc(jobName, info.m_strOutputFile)) {
        disabled.Enable();
        view.OnEndPrinting(&dc, &info);
        CloseStatus(status);
        AfxMessageBox(AfxLoadString(AFX_IDP_FAILED_TO_START_PRINT));
        return false;
    }
    // A job that fails as it is handed over is abandoned like one whose
    // page fails: silently, nothing of it left.
    bool handedOver = false;
    if (PrintPages(view, info, *device, status))
        handedOver = device->EndDoc([&status] { return status.Cancelled(); });
    else
        device->AbortDoc();
    disabled.Enable();
    view.OnEndPrinting(&dc, &info);
    CloseStatus(status);
    return handedOver;
}

}  // namespace

void RunPrintCommand(CView& view, bool direct)
{
    AppPrinting& printing = Printing();
    printing.m_bJobHandedOver = false;
    printing.m_bJobHandedOver = PrintJob(view, direct);
}

}  // namespace spectrel
