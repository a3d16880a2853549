#pragma once
// CMainFrame: the main window. OnCreate makes its bars: the toolbar and the
// banner bar as the two bands of the rebar along the top, and the status bar
// with the message pane and the Caps Lock, Num Lock and Scroll Lock panes.
// It carries Window > New Plot Window: a plot window of the active document.

#include "framework/ui/control_bars/dialog_bar.h"
#include "framework/ui/frames/mdi_frame_wnd.h"
#include "framework/ui/control_bars/rebar.h"
#include "framework/ui/control_bars/status_bar.h"
#include "framework/ui/control_bars/tool_bar.h"

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    // The creation hook where the main window's style is chosen: the base's,
    // parameters unchanged.
    bool PreCreateWindow(CREATESTRUCT& cs) override;

    CStatusBar& GetStatusBar() { return m_wndStatusBar; }
    CToolBar& GetToolBar() { return m_wndToolBar; }
    CDialogBar& GetBannerBar() { return m_wndDlgBar; }

    // Window > New Plot Window: one more window of the active document, a
    // plot view (CPlotView) in it; available while a document window is.
    void OnWindowNewPlot();
    void OnUpdateWindowNewPlot(CCmdUI* pCmdUI);

protected:
    int OnCreate(CREATESTRUCT& cs) override;

private:
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CReBar m_wndReBar;
    CDialogBar m_wndDlgBar;

    DECLARE_MESSAGE_MAP()
};
