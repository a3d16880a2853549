// CWinApp: one command of the shell's open and print conversation.

#include "win_app.h"

#include "doc_template.h"
#include "framework/ui/frames/frame_wnd.h"
#include "framework/ui/models/command_line_info.h"
#include "framework/ui/models/dde_command.h"

#include <QWidget>

namespace {

// The main window shown in `state`, the classic show commands mapped to
// Qt's.
void ShowWithState(QWidget* widget, int state)
{
    switch (state) {
    case SW_HIDE: widget->hide(); break;
    case SW_MINIMIZE: widget->showMinimized(); break;
    case SW_SHOWMAXIMIZED: widget->showMaximized(); break;
    case SW_RESTORE: widget->showNormal(); break;
    default: widget->show(); break;
    }
}

std::size_t CountDocuments(const std::vector<std::unique_ptr<CDocTemplate>>& templates)
{
    std::size_t count = 0;
    for (const auto& docTemplate : templates)
        count += docTemplate->GetDocuments().size();
    return count;
}

// The template that holds `document`, or null.
CDocTemplate* FindOwner(const std::vector<std::unique_ptr<CDocTemplate>>& templates, const CDocument* document)
{
    for (const auto& docTemplate : templates)
        for (const auto& open : docTemplate->GetDocuments())
            if (open == document)
                return docTemplate.get();
    return nullptr;
}

}  // namespace

bool CWinApp::OnDDECommand(const CString& text)
{
    const std::optional<DdeCommand> command = ParseDdeCommand(text);
    if (!command)
        return false;
    // The show state that a "dde" command line put aside: the first command
    // that gets here takes it back.
    if (m_bCmdShowKept) {
        m_nCmdShow = m_nKeptCmdShow;
        m_bCmdShowKept = false;
    }
    QWidget* widget = m_pMainWnd ? m_pMainWnd->GetWidget() : nullptr;

    if (command->verb == DdeCommand::Open) {
        if (widget) {
            // A program started from the desktop has the default show state,
            // which is the normal one here.
            const bool plain = m_nCmdShow == -1 || m_nCmdShow == SW_SHOWNORMAL || m_nCmdShow == SW_SHOWDEFAULT;
            ShowWithState(widget, plain ? (widget->isMinimized() ? SW_RESTORE : SW_SHOW) : m_nCmdShow);
            if (m_nCmdShow != SW_MINIMIZE) {
                widget->raise();
                widget->activateWindow();
            }
        }
        OpenDocumentFile(command->fileName.GetString());
        m_bUserControl = true;
        m_nCmdShow = -1;
        return true;
    }

    CCommandLineInfo request;
    request.m_nShellCommand =
        command->verb == DdeCommand::Print ? CCommandLineInfo::FilePrint : CCommandLineInfo::FilePrintTo;
    request.m_strFileName = command->fileName;
    request.m_strPrinterName = command->printerName;
    request.m_strDriverName = command->driverName;
    request.m_strPortName = command->portName;
    const std::size_t before = CountDocuments(m_templates);
    if (CDocument* document = OpenDocumentFile(command->fileName.GetString())) {
        PrintActiveDocumentDirect(request);
        // A document that the open added goes again; one that was open stays.
        if (CountDocuments(m_templates) > before)
            if (CDocTemplate* owner = FindOwner(m_templates, document))
                owner->CloseDocument(document);
    }
    if (!m_bUserControl)
        if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd))
            frame->PostClose();
    return true;
}
