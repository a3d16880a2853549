/*
 * Builds the main window's bars and handles the command that opens another plot window. The
 * message map ties that command to two handlers, one that runs it and one that sets whether it is
 * available; both look at the active MDI child.
 */
#include "main_frame.h"

#include "plot_view.h"

#include "framework/ui/application/doc_template.h"
#include "framework/ui/frames/mdi_child_wnd.h"
#include "res/resource_ids.h"

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_COMMAND(ID_WINDOW_NEW_PLOT, OnWindowNewPlot)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW_PLOT, OnUpdateWindowNewPlot)
END_MESSAGE_MAP()

namespace {

constexpr unsigned kIndicators[] = {
    ID_SEPARATOR,  // the message pane
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};

constexpr unsigned kBandStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP;

}  // namespace

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

bool CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    return CMDIFrameWnd::PreCreateWindow(cs);
}

// The base comes first, then each bar with this window as parent. The first failure returns -1,
// the same value the base uses to report its own.
int CMainFrame::OnCreate(CREATESTRUCT& cs)
{
    if (CMDIFrameWnd::OnCreate(cs) == -1)
        return -1;
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    if (!m_wndDlgBar.Create(this, IDR_MAINFRAME, CBRS_ALIGN_TOP, AFX_IDW_DIALOGBAR))
        return -1;
    // The rebar comes after the toolbar and the banner bar because AddBar takes them as finished
    // windows; the order of the calls is the order of the bands.
    if (!m_wndReBar.Create(this, RBS_BANDBORDERS, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
                           AFX_IDW_REBAR) ||
        !m_wndReBar.AddBar(&m_wndToolBar, nullptr, kBandStyle) || !m_wndReBar.AddBar(&m_wndDlgBar, nullptr, kBandStyle))
        return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return -1;
    // Adds to the style the bar already has, so its alignment is kept.
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    return 0;
}

void CMainFrame::OnWindowNewPlot()
{
    CMDIChildWnd* active = MDIGetActive();
    // Without an active child, or with one that has no template, the command does nothing.
    if (CDocTemplate* docTemplate = active ? active->GetDocTemplate() : nullptr)
        docTemplate->OpenNewWindow(active, RUNTIME_CLASS(CPlotView));
}

void CMainFrame::OnUpdateWindowNewPlot(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(MDIGetActive() != nullptr);
}
