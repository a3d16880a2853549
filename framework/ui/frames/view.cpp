/*
 * Ties a window to a document and carries painting and commands between them. Create makes the
 * widget and joins the document's views, and the destructor leaves them. An update notification
 * only invalidates the widget; the later repaint arrives in OnPaint, which prepares a device and
 * calls OnDraw. Commands try the view's own map before the document.
 */
#include "view.h"

#include "framework/ui/drawing/cdc.h"
#include "create_context.h"

#include "framework/base/standard_ids.h"

#include <QAbstractScrollArea>
#include <QPaintEvent>
#include <QPainter>

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_COMMAND_RANGE(ID_NEXT_PANE, ID_PREV_PANE, OnNextPaneCmd)
    ON_UPDATE_COMMAND_UI_RANGE(ID_NEXT_PANE, ID_PREV_PANE, OnUpdateNextPaneMenu)
END_MESSAGE_MAP()

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

bool CView::Create(QWidget* parentWidget, CFrameWnd* frame, CCreateContext* context)
{
    // Set before the widget is made, so CreateViewWidget can already use the frame.
    m_pFrame = frame;
    Attach(CreateViewWidget(parentWidget));
    // Without a context or a current document the view is still created, with m_pDocument left
    // null.
    if (context && context->m_pCurrentDoc) {
        m_pDocument = context->m_pCurrentDoc;
        m_pDocument->AddView(this);
    }
    return IsWindow();
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(spectrel::DocumentObserver*, long, CObject*)
{
    Invalidate(true);
}

void CView::Invalidate(bool)
{
    // A scrolling view draws on its scroll area's viewport, which an update
    // of the area alone does not repaint.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(m_pWidget.data()))
        area->viewport()->update();
    else if (m_pWidget)
        m_pWidget->update();
}

void CView::OnPaint(QPaintEvent* event)
{
    QWidget* target = m_pWidget;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(target))
        target = area->viewport();
    QPainter painter(target);
    painter.setClipRegion(event->region());
    CDC dc(&painter);
    OnPrepareDC(&dc, nullptr);
    OnDraw(&dc);
}

bool CView::OnCmdMsg(unsigned nID, CmdCode code, CCmdUI* pCmdUI)
{
    // Recorded before routing so that a handler can read it; update queries must not overwrite it.
    if (code == CmdCode::command)
        m_nCurrentCommand = nID;
    if (CWnd::OnCmdMsg(nID, code, pCmdUI))
        return true;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, code, pCmdUI);
}

void CView::OnNextPaneCmd(unsigned) {}

void CView::OnUpdateNextPaneMenu(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(false);
}
