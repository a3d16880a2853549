#include "wnd.h"

#include "framework/ui/text/text_codec.h"
#include "framework/ui/application/win_app.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

CWnd::~CWnd()
{
    if (m_pWidget) {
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
        QWidget* widget = m_pWidget;
        m_pWidget = nullptr;
        widget->hide();
        widget->deleteLater();
    }
    PostNcDestroy();
    return true;
}

QWidget* AfxGetMainWidget()
{
    CWinApp* app = AfxGetApp();
    CWnd* main = app ? app->GetMainWnd() : nullptr;
    return main ? main->GetWidget() : nullptr;
}
