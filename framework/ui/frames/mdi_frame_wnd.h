#pragma once
// CMDIFrameWnd: the main window of the multiple-document interface, a
// QMainWindow whose central widget is the document area (QMdiArea). Its
// menu bar is its own menu while no document window is active and the
// active window's document menu otherwise; its accelerator table is in force
// in every state. A command goes to the active document window's route first,
// then to this frame and the application.

#include "framework/ui/commands/accelerator_table.h"
#include "frame_wnd.h"

#include <QPointer>

#include <map>
#include <memory>

class CMDIChildWnd;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QSize;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNAMIC(CMDIFrameWnd)
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    // Creates the main window with its menu, keys and bars. One that cannot
    // be made deletes itself before false is returned.
    bool LoadFrame(unsigned nIDResource, unsigned style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                   CCreateContext* context = nullptr) override;

    QMainWindow* GetMainWindow() const;
    QMdiArea* GetMdiArea() const { return m_pMdiArea; }

    // The active document window: the document area's current window, also
    // while the program is inactive. A window still being made (hidden)
    // never counts.
    CMDIChildWnd* MDIGetActive() const;
    // The system menu's Close reads "Close print preview mode" while the
    // active document window shows a print preview.
    CString GetMessageString(unsigned nID) const override;
    CFrameWnd* GetActiveFrame() override;
    CDocument* GetActiveDocument() override;
    // The document windows in the order they were created.
    std::vector<CMDIChildWnd*> GetChildren() const;
    void MDIActivate(CMDIChildWnd* child);
    // What a Window-list entry does: restores the window when minimised,
    // raises it, activates it and gives it the focus.
    void MDIBringUp(CMDIChildWnd* child);
    // The window that was active most recently before `closing`, asked
    // before `closing` goes: hiding the active window makes the document
    // area activate another one by its own order.
    CMDIChildWnd* MDIGetRecent(const CMDIChildWnd* closing) const;
    // After the active window has closed: activates `next` (MDIGetRecent),
    // maximised when the closed one was.
    void MDIActivateRecent(CMDIChildWnd* next, bool maximise = false);
    // Puts a new, still hidden document window at the next place of the
    // cascade (MdiCascade): one caption below and right of the last.
    void PlaceNewWindow(QMdiSubWindow* window);
    void MDINext(bool previous = false);

    bool OnCmdMsg(unsigned nID, CmdCode code, CCmdUI* pCmdUI) override;

    // The menu bar in use (128 or a document type's) and the loaded menus.
    const CMenu* GetCurrentMenu() const { return m_pCurrentMenu; }
    CMenu* GetMenu(unsigned nIDResource);
    void OnUpdateFrameMenu();
    void OnUpdateFrameTitle(bool addToTitle) override;

    // Closes every document, then the main window, and ends the event loop.
    void OnClose() override;
    void OnInitMenuPopup(QMenu* popup) override;
    void OnMenuCommand(unsigned nID) override;

    // Framework handlers of the Window commands.
    void OnWindowNew();
    void OnMDIWindowCmd(unsigned nID);
    void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);

    // What the document area reports.
    void OnMDIActivate();

protected:
    int OnCreate(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;

private:
    void InstallMDIKeys();
    // Activates entry `index` of the Window menu's list.
    void ActivateListedWindow(unsigned index);
    void AppendWindowList(QMenu* popup);
    // The "More Windows..." dialog: every document window, the active one
    // selected; the one chosen becomes active.
    void SelectWindowFromList();
    // Shown document windows in creation order; with `withIconic` false
    // the minimised ones are left out.
    std::vector<CMDIChildWnd*> GetShownChildren(bool withIconic = true) const;
    QSize MDIClientSize() const;
    // Cascade and Tile arrange the icons first and leave their rows free,
    // so that no window covers a minimised one.
    void CascadeWindows();
    void TileHorizontally();
    // Lines up the minimised windows from the bottom left; answers the top
    // of their rows (the area's height when there are none).
    int ArrangeIcons();

    QMdiArea* m_pMdiArea = nullptr;
    std::map<unsigned, std::unique_ptr<CMenu>> m_menus;
    const CMenu* m_pCurrentMenu = nullptr;
    // The windows behind the Window menu's list entries, as last built.
    std::vector<QPointer<QMdiSubWindow>> m_windowList;
    spectrel::AcceleratorTable m_accelerators;

    DECLARE_MESSAGE_MAP()
};
