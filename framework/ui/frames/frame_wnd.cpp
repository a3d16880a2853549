/*
 * Routes commands through a window and keeps its views, bars and message pane in step. Menu
 * choices are posted, then run by OnCommand, which checks the update rule and sends the command
 * along OnCmdMsg. The same route answers the update rules that set the state of menu items and
 * bars. Views are owned and deleted here; control bars are only listed, and are found by their ID.
 */
#include "frame_wnd.h"

#include "framework/ui/commands/cmd_ui.h"
#include "framework/ui/control_bars/control_bar.h"
#include "create_context.h"
#include "framework/ui/control_bars/keyboard_indicators.h"
#include "framework/ui/resources/resource_loading.h"
#include "framework/ui/control_bars/status_bar.h"
#include "framework/ui/dialogs/failure_report.h"
#include "view.h"
#include "framework/ui/application/ui_hooks.h"
#include "framework/ui/application/win_app.h"

#include "framework/base/standard_ids.h"

#include <QLayout>
#include <QMenu>

#include <algorithm>
#include <climits>

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_UPDATE_COMMAND_UI_RANGE(ID_INDICATOR_CAPS, ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
END_MESSAGE_MAP()

namespace {

constexpr unsigned kMaxPromptLength = 255;

}  // namespace

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd()
{
    // The bars are not deleted here, so their pointer back to this frame is cleared, or they would
    // be left pointing at a destroyed object.
    DeleteViews();
    for (CControlBar* bar : m_listControlBars)
        bar->m_pFrame = nullptr;
}

CDocument* CFrameWnd::GetActiveDocument()
{
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

bool CFrameWnd::OnCmdMsg(unsigned nID, CmdCode code, CCmdUI* pCmdUI)
{
    // The first receiver to return true ends the route, so a view can take a command before the
    // frame or the application sees it.
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, code, pCmdUI))
        return true;
    if (CWnd::OnCmdMsg(nID, code, pCmdUI))
        return true;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, code, pCmdUI);
}

void CFrameWnd::OnDropFiles(const std::vector<CString>& paths)
{
    if (QWidget* widget = GetWidget()) {
        widget->raise();
        widget->activateWindow();
    }
    // Each path as the platform's path limit allows.
    constexpr std::size_t kMaxPath = PATH_MAX - 1;
    // The paths are copied into the call, since the caller's list may be gone when it runs. The
    // call does not use the frame itself.
    PostCall([paths] {
        for (const CString& path : paths)
            if (CWinApp* app = AfxGetApp())
                app->OpenDocumentFile(CString(path.Str().substr(0, kMaxPath).c_str()).GetString());
    });
}

void CFrameWnd::OnCommand(unsigned nID)
{
    // The barrier for every command: a failure thrown by an update rule or
    // a handler ends here with its one message, so it never crosses Qt's
    // event loop and the program goes on with its documents. The command
    // may have destroyed this frame: nothing below touches it.
    bool enabled = false;
    bool ran = false;
    try {
        enabled = AfxIsCommandEnabled(this, nID);
        ran = enabled && OnCmdMsg(nID, CmdCode::command, nullptr);
    } catch (const std::exception& failure) {
        // If the update rule threw, `enabled` is still false and the hook hears that the command
        // did not run; if the handler threw, it is true and the command counts as run.
        ran = enabled;
        ReportCommandException(&failure);
    } catch (...) {
        ran = enabled;
        ReportCommandException(nullptr);
    }
    spectrel::CurrentUiHooks().CommandDelivered(nID, ran);
}

void CFrameWnd::PostCommand(unsigned nID)
{
    PostCall([this, nID] { OnCommand(nID); });
}

void CFrameWnd::PostCall(std::function<void()> call)
{
    // The queue is a member of the frame, which is what lets posted calls capture `this`: they are
    // dropped with it.
    m_postedCalls.Post(std::move(call));
}

void CFrameWnd::AddControlBar(CControlBar* bar)
{
    m_listControlBars.push_back(bar);
}

void CFrameWnd::RemoveControlBar(CControlBar* bar)
{
    // Removes every entry equal to `bar`; a bar that is not listed is no error.
    std::erase(m_listControlBars, bar);
}

CControlBar* CFrameWnd::GetControlBar(unsigned nID) const
{
    for (CControlBar* bar : m_listControlBars)
        if (bar->GetDlgCtrlID() == nID)
            return bar;
    return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* bar, bool show)
{
    if (bar && bar->GetWidget())
        bar->GetWidget()->setVisible(show);
    // Also done when `bar` is null or has no widget, so the layout is brought up to date either
    // way.
    RecalcLayout();
}

void CFrameWnd::RecalcLayout()
{
    if (m_pWidget && m_pWidget->layout())
        m_pWidget->layout()->activate();
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    for (CControlBar* bar : m_listControlBars)
        bar->OnUpdateCmdUI(this, true);
}

void CFrameWnd::SetMessageText(const CString& text)
{
    // GetControlBar may give null, and the cast then gives null too: without a status bar the text
    // is dropped.
    auto* statusBar = dynamic_cast<CStatusBar*>(GetControlBar(AFX_IDW_STATUS_BAR));
    if (statusBar)
        statusBar->SetPaneText(0, text);
}

void CFrameWnd::SetMessageText(unsigned nID)
{
    SetMessageText(GetMessageString(nID));
}

CString CFrameWnd::GetMessageText() const
{
    auto* statusBar = dynamic_cast<CStatusBar*>(GetControlBar(AFX_IDW_STATUS_BAR));
    return statusBar ? statusBar->GetPaneText(0) : CString();
}

CString CFrameWnd::GetMessageString(unsigned nID) const
{
    unsigned stringID = nID;
    // Document window entries share one prompt. System commands come in steps of 16, so SC_FIRST +
    // 0x60 gives AFX_IDS_SCFIRST + 6. The first test must come first only for IDs that reach both
    // ranges; other IDs are their own string ID.
    if (nID >= AFX_IDM_FIRST_MDICHILD)
        stringID = AFX_IDS_MDICHILD;
    else if (nID >= SC_FIRST && nID < SC_LAST)
        stringID = AFX_IDS_SCFIRST + (nID - SC_FIRST) / 16;
    return spectrel::CommandPrompt(stringID).Left(static_cast<int>(kMaxPromptLength));
}

void CFrameWnd::OnUpdateFrameTitle(bool)
{
    SetWindowText(m_strTitle);
}

void CFrameWnd::InitialUpdateFrame(CDocument*, bool makeVisible)
{
    // The views are filled before the window is shown, so that it does not appear with views that
    // have had no initial update.
    for (CView* view : m_views)
        view->OnInitialUpdate();
    if (makeVisible)
        ActivateFrame();
}

void CFrameWnd::ActivateFrame(int)
{
    if (m_pWidget) {
        m_pWidget->show();
        m_pWidget->raise();
        m_pWidget->activateWindow();
    }
}

void CFrameWnd::OnClose()
{
    DestroyWindow();
}

void CFrameWnd::PostClose()
{
    PostCall([this] { OnClose(); });
}

CView* CFrameWnd::CreateView(CCreateContext* context, QWidget* parentWidget)
{
    if (!context || !context->m_pNewViewClass)
        return nullptr;
    auto* view = dynamic_cast<CView*>(context->m_pNewViewClass->CreateObject());
    if (!view)
        return nullptr;
    // Until Create succeeds the view is in no list, so it has to be deleted here. Afterwards
    // m_views owns it and DeleteViews frees it.
    if (!view->Create(parentWidget, this, context)) {
        delete view;
        return nullptr;
    }
    m_views.push_back(view);
    // The first view made becomes the active one and gets commands first; later views do not
    // replace it.
    if (!m_pViewActive)
        m_pViewActive = view;
    return view;
}

void CFrameWnd::DeleteViews()
{
    // The list and the active view are cleared before the first delete, so a command or query that
    // arrives while a view is being destroyed finds no dangling pointer. A second call, as from
    // the destructor after DestroyWindow, finds an empty list.
    const std::vector<CView*> views = std::move(m_views);
    m_views.clear();
    m_pViewActive = nullptr;
    for (CView* view : views)
        delete view;
}

int CFrameWnd::OnCreate(CREATESTRUCT&)
{
    return 0;
}

void CFrameWnd::OnInitMenuPopup(QMenu* popup)
{
    for (QAction* action : popup->actions()) {
        const unsigned nID = CMenu::CommandOf(action);
        // Separators, submenus and items without a command have no update rule to ask.
        if (nID == 0 || action->isSeparator() || action->menu())
            continue;
        CActionCmdUI state(action, nID, popup);
        // The flag is true for ordinary commands and false for system commands, from SC_FIRST up.
        state.DoUpdate(this, nID < SC_FIRST);
    }
}

void CFrameWnd::OnMenuSelect(unsigned nID)
{
    // Zero means that no command is highlighted, and empties the pane.
    SetMessageText(nID == 0 ? CString() : GetMessageString(nID));
}

void CFrameWnd::OnExitMenuLoop()
{
    SetMessageText(AFX_IDS_IDLEMESSAGE);
}

void CFrameWnd::OnMenuCommand(unsigned nID)
{
    // Posted, not run: the menu is still handling its own event, and the command may destroy the
    // window it belongs to.
    PostCommand(nID);
}

void CFrameWnd::OnBarCheck(unsigned nID)
{
    // The bar's ID doubles as its command ID, so one handler toggles whichever bar is named; an ID
    // without a bar does nothing.
    if (CControlBar* bar = GetControlBar(nID))
        ShowControlBar(bar, !bar->IsBarVisible());
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* bar = GetControlBar(pCmdUI->m_nID);
    if (!bar) {
        // With no such bar here, the command is left for the rest of the route to answer.
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->SetCheck(bar->IsBarVisible() ? 1 : 0);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    // For an indicator pane, enabled stands for the key being on.
    pCmdUI->Enable(IsKeyIndicatorOn(pCmdUI->m_nID));
}
