#include "disabled_main_window.h"

#include "framework/ui/application/win_app.h"
#include "mdi_child_wnd.h"
#include "mdi_frame_wnd.h"

#include <QMdiSubWindow>

namespace spectrel {

DisabledMainWindow::DisabledMainWindow()
{
    CWinApp* app = AfxGetApp();
    CWnd* main = app ? app->GetMainWnd() : nullptr;
    m_pWidget = main ? main->GetWidget() : nullptr;
    if (!m_pWidget)
        return;
    if (auto* frame = dynamic_cast<CMDIFrameWnd*>(main))
        if (CMDIChildWnd* active = frame->MDIGetActive())
            m_pActive = active->GetSubWindow();
    // The window's own record of its focus widget, also while another
    // window (the Print dialog just closed) is active.
    m_pFocus = m_pWidget->focusWidget();
    m_pWidget->setEnabled(false);
}

void DisabledMainWindow::Enable()
{
    if (!m_pWidget)
        return;
    m_pWidget->setEnabled(true);
    CWinApp* app = AfxGetApp();
    auto* frame = app ? dynamic_cast<CMDIFrameWnd*>(app->GetMainWnd()) : nullptr;
    if (frame && m_pActive && !m_pActive->isHidden())
        frame->MDIActivate(AfxChildOf(m_pActive));
    // Given now, the focus is the window's again when it becomes active.
    if (m_pFocus && m_pFocus->isVisible() && (!m_pActive || m_pActive->isAncestorOf(m_pFocus)))
        m_pFocus->setFocus(Qt::OtherFocusReason);
    m_pWidget = nullptr;
}

}  // namespace spectrel
