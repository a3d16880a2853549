// CWinApp: the command line and the first showing of the main window.

#include "win_app.h"

#include "framework/ui/models/command_line_info.h"
#include "framework/ui/frames/wnd.h"

void CWinApp::ParseCommandLine(CCommandLineInfo& info) const
{
    ParseCommandLineArguments(m_commandLine, info);
}

bool CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileOpen: return OpenDocumentFile(info.m_strFileName.GetString()) != nullptr;
    case CCommandLineInfo::FileNew: return true;
    // Print, print to, DDE, register and unregister are carried out with
    // the shell integration; until then they have no effect.
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
    case CCommandLineInfo::FileDDE:
    case CCommandLineInfo::AppRegister:
    case CCommandLineInfo::AppUnregister: break;
    }
    return true;
}

void CWinApp::ShowMainWindow()
{
    QWidget* widget = m_pMainWnd ? m_pMainWnd->GetWidget() : nullptr;
    if (!widget || m_nCmdShow == SW_HIDE)
        return;
    widget->show();
    widget->repaint();
}
