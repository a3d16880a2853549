/*
 * Puts a document frame into a QMdiSubWindow of the main frame's document area. LoadFrame builds
 * the sub-window, its view and its system menu but leaves it hidden; ActivateFrame shows it.
 * Closing goes through the document template if there is one, and DestroyWindow then cuts the
 * links between widget, views and area before the object deletes itself. Title and state changes
 * are passed on to the main frame.
 */
#include "mdi_child_wnd.h"

#include "framework/ui/application/doc_template.h"
#include "mdi_frame_wnd.h"
#include "owned_widget.h"
#include "framework/ui/resources/resource_loading.h"
#include "view.h"
#include "create_context.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

IMPLEMENT_DYNAMIC(CMDIChildWnd, CFrameWnd)

namespace {

// System commands of a window's system menu.
constexpr unsigned SC_SIZE = 0xF000;
constexpr unsigned SC_MOVE = 0xF010;
constexpr unsigned SC_MINIMIZE = 0xF020;
constexpr unsigned SC_MAXIMIZE = 0xF030;
constexpr unsigned SC_CLOSE = 0xF060;
constexpr unsigned SC_RESTORE = 0xF120;

// The items of Qt's sub-window system menu in order; "Stay on Top" has no
// system command.
constexpr unsigned kSystemMenuCommands[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE};

class ChildFrameWidget : public spectrel::OwnedWidget<QMdiSubWindow, CMDIChildWnd> {
public:
    // Closing must not make Qt delete the widget: OnClose decides whether the window goes, and
    // DestroyWindow takes it apart.
    explicit ChildFrameWidget(CMDIChildWnd* owner) : OwnedWidget(owner) { setAttribute(Qt::WA_DeleteOnClose, false); }
};

}  // namespace

CMDIChildWnd* AfxChildOf(QMdiSubWindow* subWindow)
{
    // The cast gives null both for a null pointer and for a sub-window of another class, so
    // callers can pass on whatever the area returns.
    auto* widget = dynamic_cast<ChildFrameWidget*>(subWindow);
    return widget ? widget->GetOwner() : nullptr;
}

CMDIChildWnd::CMDIChildWnd() = default;

CMDIChildWnd::~CMDIChildWnd()
{
    // The widget may outlive this object, so it must forget its owner first.
    if (auto* widget = dynamic_cast<ChildFrameWidget*>(GetSubWindow()))
        widget->Detach();
}

QMdiSubWindow* CMDIChildWnd::GetSubWindow() const
{
    // The cast holds because LoadFrame attaches nothing but a ChildFrameWidget; before that the
    // result is null.
    return static_cast<QMdiSubWindow*>(GetWidget());
}

bool CMDIChildWnd::LoadFrame(unsigned nIDResource, unsigned style, CWnd* parent, CCreateContext* context)
{
    m_nIDHelp = nIDResource;
    m_dwStyle = style;
    m_pMDIFrame = dynamic_cast<CMDIFrameWnd*>(parent);
    m_pDocTemplate = context ? context->m_pNewDocTemplate : nullptr;
    CREATESTRUCT cs;
    cs.style = style;
    if (!m_pMDIFrame || !m_pMDIFrame->GetMdiArea() || !PreCreateWindow(cs)) {
        // DestroyWindow ends in `delete this`, here and below, so no member may be touched after
        // it, only the return made.
        DestroyWindow();
        return false;
    }

    auto* subWindow = new ChildFrameWidget(this);
    subWindow->setWindowIcon(spectrel::LoadIcon(nIDResource));
    // Attached before the view is made, so that a failure in CreateView finds the sub-window
    // through GetSubWindow and DestroyWindow can remove it.
    Attach(subWindow);
    CView* view = CreateView(context, subWindow);
    if (!view) {
        DestroyWindow();
        return false;
    }
    subWindow->setWidget(view->GetWidget());
    QMdiArea* area = m_pMDIFrame->GetMdiArea();
    area->addSubWindow(subWindow);
    // Kept hidden until ActivateFrame, which picks normal, maximised or minimised.
    subWindow->hide();
    // A size set in PreCreateWindow wins; otherwise the main frame chooses the place.
    if (cs.cx > 0)
        subWindow->resize(cs.cx, cs.cy);
    else
        m_pMDIFrame->PlaceNewWindow(subWindow);
    QObject::connect(subWindow, &QMdiSubWindow::windowStateChanged, subWindow, [this] { OnWindowStateChanged(); });
    WatchSystemMenu();
    return true;
}

void CMDIChildWnd::WatchSystemMenu()
{
    QMenu* menu = GetSubWindow()->systemMenu();
    if (!menu)
        return;
    // Counts actions without the separators, to match the table: the third action, index 2, gets
    // SC_SIZE, and the sixth gets 0, no command. Actions beyond the table's end are given no
    // command.
    std::size_t index = 0;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        // The document window's keys are the frame's (Ctrl+F4 among them).
        action->setShortcuts({});
        if (index < std::size(kSystemMenuCommands))
            action->setData(kSystemMenuCommands[index]);
        ++index;
    }
    CMenu::WatchPopup(menu, m_pMDIFrame);
}

bool CMDIChildWnd::IsZoomed() const
{
    return GetSubWindow() && GetSubWindow()->isMaximized();
}

bool CMDIChildWnd::IsIconic() const
{
    return GetSubWindow() && GetSubWindow()->isMinimized();
}

void CMDIChildWnd::ActivateFrame(int)
{
    QMdiSubWindow* subWindow = GetSubWindow();
    if (!subWindow || !m_pMDIFrame)
        return;
    const CMDIChildWnd* active = m_pMDIFrame->MDIGetActive();
    // A new window follows the one in front: if another document window is active and maximised,
    // this one opens maximised too, even when its style asks for minimised.
    const bool maximise = (m_dwStyle & WS_MAXIMIZE) || (active && active != this && active->IsZoomed());
    if (maximise)
        subWindow->showMaximized();
    else if (m_dwStyle & WS_MINIMIZE)
        subWindow->showMinimized();
    else
        subWindow->show();
    m_pMDIFrame->MDIActivate(this);
    m_pMDIFrame->OnMDIActivate();
}

void CMDIChildWnd::OnUpdateFrameTitle(bool addToTitle)
{
    CDocument* document = GetActiveDocument();
    CString title = document ? document->GetTitle() : m_strTitle;
    // The second window of a document titled "a" shows "a:2" when m_nWindow is 2; a number of 0
    // adds nothing.
    if (addToTitle && m_nWindow > 0) {
        CString suffix;
        suffix.Format(":%d", m_nWindow);
        title += suffix;
    }
    SetWindowText(title);
    // The main window's title is rebuilt after this one is set, so that it can draw on the new
    // text.
    if (m_pMDIFrame)
        m_pMDIFrame->OnUpdateFrameTitle(true);
}

void CMDIChildWnd::OnWindowStateChanged()
{
    if (m_pMDIFrame)
        m_pMDIFrame->OnUpdateFrameTitle(true);
}

void CMDIChildWnd::OnClose()
{
    // The template decides about the closing, so the window may still be there afterwards.
    if (m_pDocTemplate)
        m_pDocTemplate->CloseFrame(this);
    else
        DestroyWindow();
}

bool CMDIChildWnd::DestroyWindow()
{
    // Taken before anything is undone, as the steps below still need it. It is null when LoadFrame
    // failed early, and those steps are then skipped.
    QMdiSubWindow* subWindow = GetSubWindow();
    if (auto* widget = dynamic_cast<ChildFrameWidget*>(subWindow)) {
        // The sub-window goes later (deleteLater) and must not call back.
        widget->Detach();
        QObject::disconnect(widget, &QMdiSubWindow::windowStateChanged, widget, nullptr);
    }
    // The views go while the sub-window that holds their widgets still exists.
    DeleteViews();
    if (subWindow && m_pMDIFrame && m_pMDIFrame->GetMdiArea()) {
        subWindow->hide();
        // Taken out of the area now, or the area would go on listing a window whose frame is gone.
        m_pMDIFrame->GetMdiArea()->removeSubWindow(subWindow);
    }
    return CFrameWnd::DestroyWindow();  // deletes this object last
}

void CMDIChildWnd::PostNcDestroy()
{
    // The frame must therefore have been made with new, and nobody may use it after DestroyWindow.
    delete this;
}
