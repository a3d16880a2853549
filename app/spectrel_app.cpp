#include "spectrel_app.h"

#include "about_dlg.h"
#include "child_frame.h"
#include "main_frame.h"
#include "pref_dialog.h"
#include "spectrel_doc.h"
#include "spectrel_view.h"

#include "framework/ui/command_line_info.h"
#include "framework/ui/doc_template.h"
#include "res/resource_ids.h"
#include "res/resources.h"

BEGIN_MESSAGE_MAP(CSpectrelApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
END_MESSAGE_MAP()

CSpectrelApp theApp;

CSpectrelApp::CSpectrelApp() : CWinApp(SpectrelResources()) {}

bool CSpectrelApp::InitInstance()
{
    // 1. The common controls that the command bars need are Qt widgets:
    // nothing to initialise.
    // 2.
    // The base also captions every message box with the application title.
    CWinApp::InitInstance();

    // 3, 4. The profile: the recent-file list and the preview pages.
    SetRegistryKey("Local AppWizard-Generated Applications");
    LoadStdProfileSettings(8);

    // 5. The document type.
    AddDocTemplate(new CMultiDocTemplate(IDR_SPECTRTYPE, RUNTIME_CLASS(CSpectrelDoc), RUNTIME_CLASS(CChildFrame),
                                         RUNTIME_CLASS(CSpectrelView)));

    // 6, 7. The main window, hidden until step 13.
    auto* mainFrame = new CMainFrame;
    if (!mainFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        return false;  // the frame has deleted itself
    m_pMainWnd = mainFrame;

    // 8-10. Dropped files, the DDE names and the shell registration come
    // here with the shell integration.

    // 11, 12. The command line: only a file name makes it do anything.
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!cmdInfo.m_strFileName.IsEmpty() && !ProcessShellCommand(cmdInfo))
        return false;

    // 13, 14.
    ShowMainWindow();
    return true;
}

void CSpectrelApp::OnAppAbout()
{
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
