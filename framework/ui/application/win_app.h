#pragma once
// CWinApp: the application object. It holds the application title, the
// document templates and the main window, runs the message loop and, each
// time the loop falls idle, refreshes the main window's bars. Its message
// map carries the framework's application commands.

#include "ui_hooks.h"

#include "framework/ui/models/std_profile_settings.h"

#include "framework/base/cmdtarget.h"
#include "framework/base/cstring.h"
#include "framework/base/files/file_system.h"
#include "framework/base/lines/memory_budget.h"
#include "framework/base/resource_set.h"

#include <memory>
#include <vector>

class CCmdUI;
class CCommandLineInfo;
class CDocTemplate;
class CDocument;
class CWnd;
namespace spectrel {
class AppPrinting;
class ShellConversationServer;
}  // namespace spectrel

// Show states of the main window; -1 is none in particular.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    // The program's resources become the framework's while the application
    // lives (they must outlive it). Without a name the title is string
    // AFX_IDS_APP_TITLE.
    explicit CWinApp(const spectrel::ResourceSet& resources, const char* appName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The base connects idle processing to the event loop.
    virtual bool InitInstance();
    // Closes every document and the main window; gives the exit status.
    virtual int ExitInstance();
    // The message loop, then ExitInstance; an exit() from inside the loop
    // ends the program through OnExitDuringRun.
    virtual int Run();
    // The application falls idle: bars are refreshed. Answers whether more
    // idle work is wanted.
    virtual bool OnIdle(long count);

    // The application owns its templates.
    void AddDocTemplate(CDocTemplate* docTemplate);
    const std::vector<std::unique_ptr<CDocTemplate>>& GetDocTemplates() const { return m_templates; }
    void CloseAllDocuments();

    // Opening a path through the first template: quotes stripped, made
    // absolute, a desktop-entry link followed; null when nothing opened.
    virtual CDocument* OpenDocumentFile(const char* pathName);
    // Puts `path` at the top of the recent-file list, if there is one.
    // Throws CFileException (badPath) for a path the list refuses.
    virtual void AddToRecentFileList(const CString& path);

    // The policy value "NoRecentDocsHistory", read once before InitInstance.
    void LoadSysPolicies();
    // The profile lives under company `registryKey`, application = title.
    void SetRegistryKey(const char* registryKey);
    // Reads the recent-file list (`maxMRU` places) and the preview pages.
    void LoadStdProfileSettings(int maxMRU = 8);
    // Writes them back; done by ExitInstance.
    void SaveStdProfileSettings();
    CRecentFileList* GetRecentFileList() const { return m_profileSettings.recentFileList.get(); }
    unsigned GetNumPreviewPages() const { return m_profileSettings.numPreviewPages; }
    void SetNumPreviewPages(unsigned pages) { m_profileSettings.numPreviewPages = pages; }

    // The command line: the arguments the program was started with
    // (program name first), parsed into `info`; the user-control flag
    // takes the record's (win_app_shell.cpp).
    void SetCommandLine(std::vector<CString> arguments) { m_commandLine = std::move(arguments); }
    void ParseCommandLine(CCommandLineInfo& info);
    // Carries out the request; false ends the program, with the exit status
    // GetEarlyExitStatus().
    bool ProcessShellCommand(CCommandLineInfo& info);
    // Shows the main window with the show state and paints it at once.
    void ShowMainWindow();
    // The exit status of a run whose InitInstance answered false: 0 after a
    // register request, an unregister that removed the profile, or a print
    // request whose job the printer's queue (or the print file) took; 1
    // otherwise (a failed open, a print that did not get there, a failed
    // removal, a failed start).
    int GetEarlyExitStatus() const { return m_nEarlyExitStatus; }

    // The shell's side (win_app_shell.cpp, win_app_dde.cpp).
    // Registers the conversation names and listens on the main window.
    void EnableShellOpen();
    // The document type's registration with the desktop; false when a
    // write failed (the rest was skipped).
    bool RegisterShellFileTypes(bool compatibility = false);
    // Carries out one conversation command; false when it is not
    // recognised or malformed.
    virtual bool OnDDECommand(const CString& command);
    // True while a conversation command may be carried out: the main window
    // exists and is enabled, and no modal window is up.
    bool MayCarryOutShellCommand() const;
    // The shell request being printed (print or print to, with the printer),
    // or null: the print command reads it.
    const CCommandLineInfo* GetShellRequest() const { return m_pCmdInfo; }
    // Prints the active document without a dialog: ID_FILE_PRINT_DIRECT to
    // the main window, with `request` as the current shell request. True
    // when the job reached the printer's queue (or a print file).
    bool PrintActiveDocumentDirect(CCommandLineInfo& request);
    // The conversation's application name: the program file's name without
    // folder and extension.
    CString GetShellOpenName() const;
    // Cleared for a run started for the shell or without a file name; set
    // by a conversation open; a conversation print ends such a run.
    bool m_bUserControl = true;

    // The file system that documents are opened and saved through: the
    // real one unless another is installed. An installed one must outlive
    // its installation; SetFileSystem answers the one it replaces.
    spectrel::FileSystem& GetFileSystem() const { return *m_pFileSystem; }
    spectrel::FileSystem& SetFileSystem(spectrel::FileSystem& files);
    // The dialogs and the command entry (see UiHooks): the application's
    // own default hooks unless others are installed, under the same
    // contract as the file system.
    spectrel::UiHooks& GetUiHooks() const { return *m_pUiHooks; }
    // The memory budget documents load within, under the same contract:
    // the machine's unless another is installed.
    spectrel::MemoryBudget& GetMemoryBudget() const { return *m_pMemoryBudget; }
    spectrel::MemoryBudget& SetMemoryBudget(spectrel::MemoryBudget& budget);
    spectrel::UiHooks& SetUiHooks(spectrel::UiHooks& hooks);

    CString m_pszAppName;
    CString m_pszRegistryKey;
    // The main window: set by InitInstance once it is made, cleared when it
    // closes. The application does not own it (it deletes itself when
    // destroyed); ExitInstance destroys one that is still there.
    CWnd* GetMainWnd() const { return m_pMainWnd; }
    void SetMainWnd(CWnd* mainWnd) { m_pMainWnd = mainWnd; }
    // How the main window is first shown.
    int m_nCmdShow = SW_SHOWDEFAULT;
    bool m_bNoRecentDocsHistory = false;
    // Set by a register or unregister run: the profile is not saved at exit.
    bool m_bSkipProfileSave = false;

    // Printing: the printer selection and the print services
    // (printing/app_printing.h); made when first asked for, dropped at exit.
    spectrel::AppPrinting& GetPrinting();

    // Framework handlers of the application's commands.
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnAppExit();
    // SIGTERM or SIGHUP: Exit, once no modal dialog or nested loop is
    // running (a modal dialog is cancelled first).
    void OnTerminationSignal();
    // The process is ending from inside the loop (exit() with the display
    // gone, see ExitDuringRun): the conversation socket goes and the profile
    // is written as a normal exit writes them. Documents and windows stay:
    // exit() has already ended part of Qt, and the process ends at once.
    void OnExitDuringRun();
    // The same before the loop runs (a start-up message box, a print from
    // the command line): only the conversation socket's file goes, removed
    // through the system, since what Qt and the profile's writing need may
    // be gone; the profile is left as it was read.
    void OnExitBeforeRun();
    void OnOpenRecentFile(unsigned nID);
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);

private:
    // The shell's state as a run starts (win_app_shell.cpp).
    void ResetShellState();

    CWnd* m_pMainWnd = nullptr;
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    spectrel::StdProfileSettings m_profileSettings;
    std::vector<CString> m_commandLine;
    spectrel::FileSystem* m_pFileSystem = &spectrel::RealFileSystem();
    spectrel::MemoryBudget* m_pMemoryBudget = &spectrel::MachineMemoryBudget();
    spectrel::UiHooks m_defaultUiHooks;
    spectrel::UiHooks* m_pUiHooks = &m_defaultUiHooks;
    std::unique_ptr<spectrel::AppPrinting> m_printing;
    CCommandLineInfo* m_pCmdInfo = nullptr;
    // The show state that a "dde" command line put aside for the first
    // conversation command.
    int m_nKeptCmdShow = SW_SHOWDEFAULT;
    bool m_bCmdShowKept = false;
    int m_nEarlyExitStatus = 1;
    // Serves the main window while it lives; gone (and its socket with it)
    // at exit.
    std::unique_ptr<spectrel::ShellConversationServer> m_pShellServer;
    bool m_bIdleHooked = false;
    bool m_bIdlePending = true;

    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();

namespace spectrel {
// The application's file system, or the real one when there is no
// application.
FileSystem& CurrentFileSystem();
// The application's memory budget, or the machine's one.
MemoryBudget& CurrentMemoryBudget();
}  // namespace spectrel

// The program's entry: makes the Qt application, then InitInstance and Run
// of the one application object.
int AfxWinMain(CWinApp& app, int argc, char** argv);
