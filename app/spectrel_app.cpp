/*
 * Starts the application in fixed steps, each relying on the ones before it. The profile and the
 * document template come first, then the hidden main window, its link to the shell and the command
 * line. InitInstance returns false as soon as the window or the command line fails, and shows the
 * window only after both have succeeded.
 */
#include "spectrel_app.h"

#include "about_dlg.h"
#include "child_frame.h"
#include "main_frame.h"
#include "spectrel_doc.h"
#include "spectrel_view.h"

#include "framework/ui/models/command_line_info.h"
#include "framework/ui/application/doc_template.h"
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
    // The base also captions every message box with the application title.
    CWinApp::InitInstance();
    SetUpProfile();
    RegisterDocumentTemplates();
    if (!CreateMainFrame())
        return false;
    // Needs the main window already set, and comes after the template because it registers the
    // document type with the desktop.
    ConnectToShell();
    if (!CarryOutCommandLine())
        return false;
    ShowMainWindow();
    return true;
}

void CSpectrelApp::SetUpProfile()
{
    SetRegistryKey("Local AppWizard-Generated Applications");
    LoadStdProfileSettings(8);
}

void CSpectrelApp::RegisterDocumentTemplates()
{
    AddDocTemplate(new CMultiDocTemplate(IDR_SPECTRTYPE, RUNTIME_CLASS(CSpectrelDoc), RUNTIME_CLASS(CChildFrame),
                                         RUNTIME_CLASS(CSpectrelView)));
}

bool CSpectrelApp::CreateMainFrame()
{
    auto* mainFrame = new CMainFrame;
    if (!mainFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        return false;
    // ConnectToShell reaches the frame through GetMainWnd, so it must be set here, and only once
    // loading has worked.
    SetMainWnd(mainFrame);
    return true;
}

void CSpectrelApp::ConnectToShell()
{
    GetMainWnd()->DragAcceptFiles();
    EnableShellOpen();
    RegisterShellFileTypes(true);
}

bool CSpectrelApp::CarryOutCommandLine()
{
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    // A command line without a file name carries out nothing.
    return cmdInfo.m_strFileName.IsEmpty() || ProcessShellCommand(cmdInfo);
}

void CSpectrelApp::OnAppAbout()
{
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
