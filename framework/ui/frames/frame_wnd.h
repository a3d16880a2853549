#pragma once
// CFrameWnd: a window with a title, command bars and views. It is where
// commands enter the route: a frame offers a command to its active view
// (which passes it to its document and the document's template), then to
// itself, then to the application.
//
// Menus, accelerators, toolbar buttons and the MDI keys post their
// command (PostCommand): it runs from the event loop once the sender has
// finished with its event, since a command may destroy the window that sent
// it. When it runs, OnCommand asks the command's update rule first and drops
// a disabled command silently; a failure thrown inside the command is
// reported there (ReportCommandException) and goes no further.

#include "framework/ui/commands/menu.h"
#include "framework/ui/commands/posted_calls.h"
#include "wnd.h"

#include <functional>
#include <vector>

class CCmdUI;
class CControlBar;
class CDocTemplate;
class CDocument;
class CView;
struct CCreateContext;

class CFrameWnd : public CWnd, public spectrel::MenuHost {
    DECLARE_DYNAMIC(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the window. A frame that cannot be made destroys itself, and
    // so deletes this object, before it returns false: the caller must not
    // touch it then.
    virtual bool LoadFrame(unsigned nIDResource, unsigned style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, CCreateContext* context = nullptr) = 0;

    // The template that made this window and decides its closing; null for
    // a main window.
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    // The frame that commands go to first: for an MDI frame its active
    // document window, for other frames the frame itself.
    virtual CFrameWnd* GetActiveFrame() { return this; }
    CView* GetActiveView() const { return m_pViewActive; }
    virtual CDocument* GetActiveDocument();

    bool OnCmdMsg(unsigned nID, CmdCode code, CCmdUI* pCmdUI) override;
    // Carries out `nID` now: its update rule first, a disabled command is
    // dropped; a failure thrown inside shows its message and ends here.
    void OnCommand(unsigned nID);
    // Queues OnCommand(nID) for the event loop; dropped if this frame has
    // gone by then.
    void PostCommand(unsigned nID);
    // Queues `call` the same way, for requests that may destroy their sender.
    void PostCall(std::function<void()> call);

    // Command bars.
    void AddControlBar(CControlBar* bar);
    void RemoveControlBar(CControlBar* bar);
    CControlBar* GetControlBar(unsigned nID) const;
    void ShowControlBar(CControlBar* bar, bool show);
    virtual void RecalcLayout();
    // Refreshes the toolbar buttons and indicator panes (application idle).
    void OnIdleUpdateCmdUI();

    // The message pane.
    void SetMessageText(const CString& text);
    void SetMessageText(unsigned nID);
    CString GetMessageText() const;
    // The prompt shown for `nID` while it is highlighted in a menu.
    virtual CString GetMessageString(unsigned nID) const;

    virtual void OnUpdateFrameTitle(bool addToTitle);

    // After the views of a new window are made: their initial update, then
    // the window is shown.
    virtual void InitialUpdateFrame(CDocument* document, bool makeVisible);
    virtual void ActivateFrame(int nCmdShow = -1);

    // Dropped files: the frame becomes the active window, then each file is
    // opened in turn from the event loop (a failure shows its message and
    // the rest still open).
    void OnDropFiles(const std::vector<CString>& paths) override;

    // A close request (close box, system menu, Exit).
    virtual void OnClose();
    // A close request from inside an event of the window itself: OnClose
    // runs from the event loop.
    void PostClose();

    // spectrel::MenuHost
    void OnInitMenuPopup(QMenu* popup) override;
    void OnMenuSelect(unsigned nID) override;
    void OnExitMenuLoop() override;
    void OnMenuCommand(unsigned nID) override;

    // Framework handlers.
    void OnBarCheck(unsigned nID);
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    void OnUpdateKeyIndicator(CCmdUI* pCmdUI);

protected:
    virtual int OnCreate(CREATESTRUCT& cs);
    // Makes the view of the context inside `parentWidget`; the frame owns it.
    CView* CreateView(CCreateContext* context, QWidget* parentWidget);
    void DeleteViews();

    CString m_strTitle;
    CDocTemplate* m_pDocTemplate = nullptr;
    unsigned m_nIDHelp = 0;
    unsigned m_dwStyle = 0;
    CView* m_pViewActive = nullptr;
    std::vector<CView*> m_views;
    std::vector<CControlBar*> m_listControlBars;
    spectrel::PostedCalls m_postedCalls;

    DECLARE_MESSAGE_MAP()
};
