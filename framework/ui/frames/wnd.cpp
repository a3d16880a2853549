/*
 * Manages the bond between a window object and its Qt widget. Both ways of ending it, the
 * destructor and DestroyWindow, remove the drop target, hide the widget and leave its deletion to
 * the event loop.
 */
#include "wnd.h"

#include "drop_target.h"

#include "framework/ui/drawing/text_codec.h"
#include "framework/ui/application/win_app.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

CWnd::~CWnd()
{
    if (m_pWidget) {
        DragAcceptFiles(false);
        m_pWidget->hide();
        m_pWidget->deleteLater();
    }
}

void CWnd::Attach(QWidget* widget, unsigned nID)
{
    m_pWidget = widget;
    m_nID = nID;
}

void CWnd::SetWindowText(const CString& text)
{
    if (m_pWidget)
        m_pWidget->setWindowTitle(DecodeText(text));
}

CString CWnd::GetWindowText() const
{
    return m_pWidget ? EncodeText(m_pWidget->windowTitle()) : CString();
}

bool CWnd::PreCreateWindow(CREATESTRUCT&)
{
    return true;
}

bool CWnd::DestroyWindow()
{
    if (m_pWidget) {
        DragAcceptFiles(false);
        QWidget* widget = m_pWidget;
        // Cleared before hiding, so IsWindow is already false for code that runs during the hide,
        // and the destructor will not take the widget down again.
        m_pWidget = nullptr;
        widget->hide();
        widget->deleteLater();
    }
    // This call may delete the object, so nothing after it may use a member.
    PostNcDestroy();
    return true;
}

QWidget* AfxGetMainWidget()
{
    CWinApp* app = AfxGetApp();
    CWnd* main = app ? app->GetMainWnd() : nullptr;
    return main ? main->GetWidget() : nullptr;
}

void CWnd::DragAcceptFiles(bool accept)
{
    if (!m_pWidget)
        return;
    // Direct children only, so a nested window's drop target is not mistaken for this one.
    auto* target = m_pWidget->findChild<spectrel::DropTarget*>(QString(), Qt::FindDirectChildrenOnly);
    if (accept && !target)
        new spectrel::DropTarget(m_pWidget, [this](const std::vector<CString>& paths) { OnDropFiles(paths); });
    else if (!accept && target) {
        delete target;
        m_pWidget->setAcceptDrops(false);
    }
}

void CWnd::OnDropFiles(const std::vector<CString>&) {}
