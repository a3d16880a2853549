#pragma once
// CMDIChildWnd: a document window inside the main window's document area
// (a QMdiSubWindow) holding one view. Its caption is its document's title,
// followed by ":n" while several windows show the document. It has no menu
// or keys of its own: while it is active the main window shows the menu of
// its document type (the resource it was loaded from).
//
// It is made by its document template, which records it with its document
// and destroys it; the window deletes itself when it is destroyed. It knows
// its template and its main window from its creation.

#include "frame_wnd.h"

class CMDIFrameWnd;
class QMdiSubWindow;

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNAMIC(CMDIChildWnd)
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    // Creates the window, hidden, in the main window `parent` (a
    // CMDIFrameWnd), with the context's view in it; the context's template
    // becomes the window's. A window that cannot be made deletes itself
    // before false is returned.
    bool LoadFrame(unsigned nIDResource, unsigned style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                   CCreateContext* context = nullptr) override;

    QMdiSubWindow* GetSubWindow() const;
    CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
    unsigned GetMenuResourceID() const { return m_nIDHelp; }
    bool IsZoomed() const;
    bool IsIconic() const;

    // Shows the window (maximised when the active one is) and activates it.
    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(bool addToTitle) override;
    void SetWindowNumber(int number) { m_nWindow = number; }

    // The close box, the system menu's Close, Ctrl+F4: the template decides
    // (CDocTemplate::CloseFrame); this object is gone when it returns.
    void OnClose() override;
    // Takes down the window's own views and sub-window only, then deletes
    // this object. Called by the template, or by a failing LoadFrame.
    bool DestroyWindow() override;

    // Where the window's state changes reach the frame.
    void OnWindowStateChanged();

protected:
    void PostNcDestroy() override;

private:
    void WatchSystemMenu();

    CMDIFrameWnd* m_pMDIFrame = nullptr;
    int m_nWindow = 0;
};

// The document window of a sub-window of the document area, or null.
CMDIChildWnd* AfxChildOf(QMdiSubWindow* subWindow);
