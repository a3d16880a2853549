// CWinApp: its printing state and the Print Setup command.

#include "framework/ui/application/win_app.h"

#include "app_printing.h"
#include "framework/ui/frames/wnd.h"

#include <QPrinter>

// Made on the first call, so the state and its default print services exist only once something
// asks for them.
spectrel::AppPrinting& CWinApp::GetPrinting()
{
    if (!m_printing)
        m_printing = std::make_unique<spectrel::AppPrinting>();
    return *m_printing;
}

void CWinApp::OnFilePrintSetup()
{
    spectrel::AppPrinting& printing = GetPrinting();
    spectrel::DialogPrinter choice = printing.PrinterForDialog();
    QWidget* parent = GetMainWnd() ? GetMainWnd()->GetWidget() : nullptr;
    // On Cancel nothing is kept: a printer made just for the dialog is destroyed with `choice`.
    if (printing.Services().RunPrintSetupDialog(*choice.printer, choice.name, parent))
        printing.KeepChoice(choice);
}
