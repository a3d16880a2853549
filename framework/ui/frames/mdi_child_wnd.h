#pragma once
// CMDIChildWnd: a document window inside the main window's document area
// (a QMdiSubWindow) holding one view. Its caption is its document's title,
// followed by ":n" while several windows show the document. It has no menu
// or keys of its own: while it is active the main window shows the menu of
// its document type (the resource it was loaded from).

#include "frame_wnd.h"

class CMDIFrameWnd;
class QMdiSubWindow;

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNAMIC(CMDIChildWnd)
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    // Creates the window, hidden, in the main window `parent` (or the
    // application's), with the context's view in it.
    bool LoadFrame(unsigned nIDResource, unsigned style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                   CCreateContext* context = nullptr) override;

    QMdiSubWindow* GetSubWindow() const;
    unsigned GetMenuResourceID() const { return m_nIDHelp; }
    bool IsZoomed() const;
    bool IsIconic() const;

    // Shows the window (maximised when the active one is) and activates it.
    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(bool addToTitle) override;
    void SetWindowNumber(int number) { m_nWindow = number; }

    // The close box, the system menu's Close, Ctrl+F4: closes only this
    // window while another shows the document, else the document.
    void OnClose() override;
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
