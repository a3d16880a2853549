#pragma once
// CWinApp: the application object. It holds the application title, the
// document templates and the main window, runs the message loop and, each
// time the loop falls idle, refreshes the main window's bars. Its message
// map carries the framework's application commands.

#include "framework/base/cmdtarget.h"
#include "framework/base/cstring.h"

#include <memory>
#include <vector>

class CCmdUI;
class CDocTemplate;
class CDocument;
class CWnd;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    // Without a name the title is string AFX_IDS_APP_TITLE.
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The base connects idle processing to the event loop.
    virtual bool InitInstance();
    // Closes every document and the main window; gives the exit status.
    virtual int ExitInstance();
    // The message loop, then ExitInstance.
    virtual int Run();
    // The application falls idle: bars are refreshed. Answers whether more
    // idle work is wanted.
    virtual bool OnIdle(long count);

    // The application owns its templates.
    void AddDocTemplate(CDocTemplate* docTemplate);
    const std::vector<std::unique_ptr<CDocTemplate>>& GetDocTemplates() const { return m_templates; }
    void CloseAllDocuments();

    // Opening a path through the first template; null when nothing opened.
    virtual CDocument* OpenDocumentFile(const char* pathName);
    // Where the recent-file list takes a document's path.
    virtual void AddToRecentFileList(const CString& path);

    CString m_pszAppName;
    CWnd* m_pMainWnd = nullptr;

    // Framework handlers of the application's commands.
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnAppExit();
    void OnOpenRecentFile(unsigned nID);
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    bool m_bIdleHooked = false;
    bool m_bIdlePending = true;

    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();

// The program's entry: makes the Qt application, then InitInstance and Run
// of the one application object.
int AfxWinMain(CWinApp& app, int argc, char** argv);
