#include "win_app.h"

#include "doc_template.h"
#include "exit_during_run.h"
#include "framework/ui/frames/frame_wnd.h"
#include "framework/ui/printing/app_printing.h"
#include "framework/ui/dialogs/message_box.h"
#include "framework/ui/resources/resource_loading.h"
#include "shell_conversation_server.h"
#include "termination_signals.h"

#include "framework/base/standard_ids.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <unistd.h>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
    ON_UPDATE_COMMAND_UI_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

namespace {

CWinApp* g_pApp = nullptr;

// How soon a termination request looks again while a modal dialog closes.
constexpr int kTerminationRetryMs = 10;

}  // namespace

CWinApp* AfxGetApp()
{
    return g_pApp;
}

spectrel::FileSystem& spectrel::CurrentFileSystem()
{
    return g_pApp ? g_pApp->GetFileSystem() : RealFileSystem();
}

spectrel::MemoryBudget& spectrel::CurrentMemoryBudget()
{
    return g_pApp ? g_pApp->GetMemoryBudget() : MachineMemoryBudget();
}

CWinApp::CWinApp(const spectrel::ResourceSet& resources, const char* appName)
{
    g_pApp = this;
    spectrel::SetResources(&resources);
    m_pszAppName = appName ? CString(appName) : AfxLoadString(AFX_IDS_APP_TITLE);
}

CWinApp::~CWinApp()
{
    if (g_pApp == this) {
        g_pApp = nullptr;
        spectrel::SetResources(nullptr);
    }
}

spectrel::FileSystem& CWinApp::SetFileSystem(spectrel::FileSystem& files)
{
    spectrel::FileSystem& previous = *m_pFileSystem;
    m_pFileSystem = &files;
    return previous;
}

spectrel::MemoryBudget& CWinApp::SetMemoryBudget(spectrel::MemoryBudget& budget)
{
    spectrel::MemoryBudget& previous = *m_pMemoryBudget;
    m_pMemoryBudget = &budget;
    return previous;
}

spectrel::UiHooks& CWinApp::SetUiHooks(spectrel::UiHooks& hooks)
{
    spectrel::UiHooks& previous = *m_pUiHooks;
    m_pUiHooks = &hooks;
    return previous;
}

bool CWinApp::InitInstance()
{
    ResetShellState();
    AfxSetMessageBoxCaption(m_pszAppName);
    if (!m_bIdleHooked) {
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
            // Idle work runs once per wake-up, when the loop is about to wait.
            QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, qApp, [this] { m_bIdlePending = true; });
            QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qApp, [this] {
                if (!m_bIdlePending)
                    return;
                m_bIdlePending = false;
                OnIdle(0);
            });
            m_bIdleHooked = true;
        }
    }
    return true;
}

int CWinApp::ExitInstance()
{
    m_pShellServer.reset();
    CloseAllDocuments();
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd)) {
        m_pMainWnd = nullptr;
        frame->DestroyWindow();
    }
    m_templates.clear();
    if (!m_bSkipProfileSave)
        SaveStdProfileSettings();
    // The printer selection lives until the program ends.
    m_printing.reset();
    return 0;
}

int CWinApp::Run()
{
    // Made once start-up has set up what the profile's writing uses.
    const spectrel::ExitDuringRun exitDuringRun([this] { OnExitDuringRun(); });
    QApplication::exec();
    return ExitInstance();
}

bool CWinApp::OnIdle(long)
{
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd))
        frame->OnIdleUpdateCmdUI();
    return false;
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate)
{
    m_templates.emplace_back(docTemplate);
}

void CWinApp::CloseAllDocuments()
{
    for (const auto& docTemplate : m_templates)
        docTemplate->CloseAllDocuments();
}

void CWinApp::OnFileNew()
{
    if (!m_templates.empty())
        m_templates.front()->OpenDocumentFile(nullptr);
}

// Print Setup comes with the printing commands. Open, the recent files and
// the profile are in win_app_files.cpp.
// The printer selection comes with printing; until then the command does nothing.
void CWinApp::OnAppExit()
{
    if (m_pMainWnd && m_pMainWnd->GetWidget())
        m_pMainWnd->GetWidget()->close();
}

void CWinApp::OnTerminationSignal()
{
    // A modal dialog runs its own loop inside a command that still uses its
    // document: the dialog is cancelled and Exit waits until that command
    // has returned to the main loop.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal || QThread::currentThread()->loopLevel() > 1) {
        if (modal)
            modal->close();
        QTimer::singleShot(kTerminationRetryMs, qApp, [this] { OnTerminationSignal(); });
        return;
    }
    if (m_pMainWnd && m_pMainWnd->GetWidget())
        OnAppExit();
    else
        QCoreApplication::exit(0);
}

void CWinApp::OnExitDuringRun()
{
    m_pShellServer.reset();
    if (!m_bSkipProfileSave)
        SaveStdProfileSettings();
}

void CWinApp::OnExitBeforeRun()
{
    if (m_pShellServer) {
        const QByteArray socket = QFile::encodeName(m_pShellServer->SocketPath());
        if (!socket.isEmpty())
            ::unlink(socket.constData());
    }
}

int AfxWinMain(CWinApp& app, int argc, char** argv)
{
    // Qt's own options (-style, -display, ...) leave argv here. The
    // program ends with its main frame alone, not with the last window: a
    // run whose main window stays hidden may show message boxes.
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const spectrel::TerminationSignals termination([&app] { app.OnTerminationSignal(); });
    // Until the loop runs, an exit() (the display gone under a start-up
    // message box or a print from the command line) ends the program
    // without writing the profile: what that uses is set up after this
    // point.
    const spectrel::ExitDuringRun startUp([&app] { app.OnExitBeforeRun(); });
    app.SetCommandLine(std::vector<CString>(argv, argv + argc));
    app.LoadSysPolicies();
    if (!app.InitInstance()) {
        app.ExitInstance();
        return app.GetEarlyExitStatus();
    }
    return app.Run();
}
