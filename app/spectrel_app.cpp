#include "spectrel_app.h"

#include "about_dlg.h"
#include "child_frame.h"
#include "main_frame.h"

#include "core/spectrel_doc.h"
#include "framework/ui/doc_template.h"
#include "res/resource_ids.h"
#include "view/spectrel_view.h"

BEGIN_MESSAGE_MAP(CSpectrelApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
END_MESSAGE_MAP()

CSpectrelApp theApp;

CSpectrelApp::CSpectrelApp() = default;

bool CSpectrelApp::InitInstance()
{
    CWinApp::InitInstance();

    AddDocTemplate(new CMultiDocTemplate(IDR_SPECTRTYPE, RUNTIME_CLASS(CSpectrelDoc), RUNTIME_CLASS(CChildFrame),
                                         RUNTIME_CLASS(CSpectrelView)));

    auto* mainFrame = new CMainFrame;
    if (!mainFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        return false;  // the frame has deleted itself
    m_pMainWnd = mainFrame;

    mainFrame->GetWidget()->show();
    return true;
}

void CSpectrelApp::OnAppAbout()
{
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
