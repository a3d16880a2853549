/*
 * Builds the application's main window and runs the document windows inside its document area.
 * LoadFrame sets up the widget, menu and keys, and OnCreate adds the document area, whose
 * activation signal leads to OnMDIActivate, which brings menu bar and title into line with the
 * active window. Most of the rest asks MDIGetActive which window that is: command routing, the
 * title, the Window menu's list and the arranging commands. Work that may destroy a window or
 * switch the menu bar is posted, so that it runs after the event that asked for it. The frame
 * lives on the heap and deletes itself at the end of its destruction.
 */
#include "mdi_frame_wnd.h"

#include "framework/ui/application/doc_template.h"
#include "mdi_child_wnd.h"
#include "owned_widget.h"
#include "framework/ui/resources/resource_loading.h"
#include "framework/ui/drawing/text_codec.h"
#include "framework/ui/application/win_app.h"
#include "framework/ui/printing/print_preview.h"
#include "framework/ui/dialogs/select_window_dialog.h"
#include "framework/ui/models/mdi_cascade.h"

#include "framework/base/standard_ids.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QPointer>
#include <QTimer>

// The update range starts at ID_WINDOW_NEW, so New Window is enabled and disabled by the same
// handler as the arranging commands, although its command has a handler of its own.
IMPLEMENT_DYNAMIC(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_COMMAND_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
    ON_COMMAND_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_HORZ, OnMDIWindowCmd)
    ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_NEW, ID_WINDOW_TILE_HORZ, OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()

namespace {

// The Window menu lists nine windows; "More Windows..." reaches the rest.
constexpr std::size_t kMaxWindowListEntries = 9;
// The id right after the nine listed windows: they use offsets 0 to 8 from AFX_IDM_FIRST_MDICHILD,
// this entry offset 9.
constexpr unsigned kMoreWindowsEntry = AFX_IDM_FIRST_MDICHILD + kMaxWindowListEntries;
const char* const kWindowListProperty = "spectrelWindowList";

// A caption shown as it is: "&" is no accelerator mark in a menu item.
CString MenuText(CString caption)
{
    caption.Replace("&", "&&");
    return caption;
}

// The height of a document window's caption bar, the step of a cascade.
int CaptionHeight(QMdiSubWindow* window)
{
    // The style has to be applied before the margins mean anything; a new window that is still
    // hidden may not have been polished yet. A window without a top margin falls back to the
    // style's title bar height.
    window->ensurePolished();
    if (const int top = window->contentsMargins().top(); top > 0)
        return top;
    QStyleOptionTitleBar option;
    option.initFrom(window);
    return window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, window);
}

void SetPlace(QMdiSubWindow* window, const MdiPlacement& place)
{
    // The cascade knows nothing of the content, so each dimension is raised to the window's
    // minimum: a place of 100 x 300 with a minimum hint of 150 x 80 becomes 150 x 300.
    const QSize size = QSize(place.width, place.height).expandedTo(window->minimumSizeHint());
    window->setGeometry(place.x, place.y, size.width(), size.height());
}

class MainFrameWidget : public spectrel::OwnedWidget<QMainWindow, CMDIFrameWnd> {
public:
    // Without this policy QMainWindow would offer its own context menu for showing and hiding
    // toolbars and dock widgets.
    explicit MainFrameWidget(CMDIFrameWnd* owner) : OwnedWidget(owner) { setContextMenuPolicy(Qt::PreventContextMenu); }
};

QSize DefaultFrameSize()
{
    const QScreen* screen = QApplication::primaryScreen();
    const QSize available = screen ? screen->availableSize() : QSize(1024, 768);
    // Three quarters of the screen's free area: 1920 x 1040 gives 1440 x 780, and the fallback
    // without a screen gives 768 x 576.
    return available * 3 / 4;
}

}  // namespace

CMDIFrameWnd::CMDIFrameWnd() = default;

CMDIFrameWnd::~CMDIFrameWnd()
{
    // The widgets go later (deleteLater) and must not call back here: the
    // document area reports activations until it is deleted.
    if (auto* widget = static_cast<MainFrameWidget*>(GetMainWindow())) {
        // Detach stops close requests from reaching this object. The activation signal is
        // connected to a lambda that captures this, with the area as its context, so it has to be
        // cut separately.
        widget->Detach();
        QObject::disconnect(m_pMdiArea, &QMdiArea::subWindowActivated, m_pMdiArea, nullptr);
    }
}

QMainWindow* CMDIFrameWnd::GetMainWindow() const
{
    // The cast holds because LoadFrame attaches a MainFrameWidget as this frame's widget.
    return static_cast<QMainWindow*>(GetWidget());
}

bool CMDIFrameWnd::LoadFrame(unsigned nIDResource, unsigned style, CWnd*, CCreateContext*)
{
    // Kept beyond creation: OnUpdateFrameMenu uses this id to find the frame's own menu again when
    // no document window is active.
    m_nIDHelp = nIDResource;
    m_dwStyle = style;
    m_strTitle = AfxExtractSubString(AfxLoadString(nIDResource), 0);
    CREATESTRUCT cs;
    cs.style = style;
    cs.lpszName = m_strTitle;
    // PreCreateWindow may change the structure, so title and size are read from cs afterwards. A
    // width of zero or less selects the default size.
    if (!PreCreateWindow(cs))
        return false;

    auto* widget = new MainFrameWidget(this);
    widget->setWindowTitle(DecodeText(cs.lpszName));
    widget->setWindowIcon(spectrel::LoadIcon(nIDResource));
    widget->resize(cs.cx > 0 ? QSize(cs.cx, cs.cy) : DefaultFrameSize());
    Attach(widget);

    CMenu* menu = GetMenu(nIDResource);
    // From Attach on there is a widget to take down, so a failure goes through DestroyWindow. That
    // also deletes this object, and no member may be used after it. Accelerator commands are
    // posted rather than run inside the key event.
    if (!menu || !m_accelerators.Load(nIDResource, widget, [this](unsigned nID) { PostCommand(nID); })) {
        DestroyWindow();
        return false;
    }
    menu->AttachTo(widget->menuBar());
    // Must name the menu that is in the bar: OnUpdateFrameMenu compares against it to decide
    // whether to switch.
    m_pCurrentMenu = menu;
    InstallMDIKeys();

    if (OnCreate(cs) == -1) {
        DestroyWindow();
        return false;
    }
    OnUpdateFrameTitle(true);
    return true;
}

int CMDIFrameWnd::OnCreate(CREATESTRUCT& cs)
{
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;
    m_pMdiArea = new QMdiArea(GetMainWindow());
    // MDINext relies on this order: next and previous step through the windows as they were
    // created, not as they were last used.
    m_pMdiArea->setActivationOrder(QMdiArea::CreationOrder);
    GetMainWindow()->setCentralWidget(m_pMdiArea);
    QObject::connect(m_pMdiArea, &QMdiArea::subWindowActivated, m_pMdiArea, [this] { OnMDIActivate(); });
    // The frame may be gone before the loop first runs (a start that ends
    // early): only the application's current main window is told.
    QTimer::singleShot(0, m_pMdiArea, [this, window = QPointer<QWidget>(GetMainWindow())] {
        if (window && AfxGetMainWidget() == window)
            SetMessageText(AFX_IDS_IDLEMESSAGE);
    });
    RecalcLayout();
    return 0;
}

void CMDIFrameWnd::InstallMDIKeys()
{
    enum class Action { close, next, previous };
    struct MDIKey {
        QKeyCombination key;
        Action action;
    };
    // The platform's MDI keys, beside the accelerator table.
    constexpr MDIKey keys[] = {
        {Qt::CTRL | Qt::Key_F4, Action::close},
        {Qt::CTRL | Qt::Key_F6, Action::next},
        {Qt::CTRL | Qt::Key_Tab, Action::next},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_F6, Action::previous},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, Action::previous},
    };
    // Qt reports Shift+Tab as Key_Backtab, hence that key in the table. The actions are posted
    // because closing destroys a window, which must not happen while its key event is still being
    // handled.
    for (const MDIKey& key : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key.key), GetWidget());
        shortcut->setContext(Qt::WindowShortcut);
        // Copied out because the lambda outlives the loop and the table.
        const Action action = key.action;
        QObject::connect(shortcut, &QShortcut::activated, GetWidget(), [this, action] {
            PostCall([this, action] {
                if (action == Action::close) {
                    if (CMDIChildWnd* child = MDIGetActive())
                        child->OnClose();
                } else {
                    MDINext(action == Action::previous);
                }
            });
        });
    }
}

CMenu* CMDIFrameWnd::GetMenu(unsigned nIDResource)
{
    // The lookup creates an empty slot, and a failed load leaves it empty, so the next call tries
    // again. A loaded menu stays at the same address for the frame's lifetime, which lets
    // m_pCurrentMenu point to it.
    auto& slot = m_menus[nIDResource];
    if (!slot) {
        auto menu = std::make_unique<CMenu>();
        if (!menu->LoadMenu(nIDResource, this))
            return nullptr;
        slot = std::move(menu);
    }
    return slot.get();
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const
{
    if (!m_pMdiArea)
        return nullptr;
    // While the program is inactive, Qt may answer no current window at
    // the moment it deactivates the area; the window activated last is
    // still the one the user works in.
    QMdiSubWindow* current = m_pMdiArea->currentSubWindow();
    // The history runs from the oldest activation to the latest, so the last shown window found
    // wins: with A, B, C and C hidden, the answer is B. If all are hidden, the answer is null.
    if (!current || current->isHidden()) {
        current = nullptr;
        for (QMdiSubWindow* window : m_pMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder))
            if (!window->isHidden())
                current = window;
    }
    return AfxChildOf(current);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? static_cast<CFrameWnd*>(child) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveDocument() : nullptr;
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetChildren() const
{
    std::vector<CMDIChildWnd*> children;
    // Sub-windows that have no CMDIChildWnd behind them are passed over. Before OnCreate has made
    // the area the list is empty.
    if (m_pMdiArea)
        for (QMdiSubWindow* subWindow : m_pMdiArea->subWindowList(QMdiArea::CreationOrder))
            if (CMDIChildWnd* child = AfxChildOf(subWindow))
                children.push_back(child);
    return children;
}

void CMDIFrameWnd::MDIActivate(CMDIChildWnd* child)
{
    if (m_pMdiArea && child && child->GetSubWindow())
        m_pMdiArea->setActiveSubWindow(child->GetSubWindow());
}

void CMDIFrameWnd::MDIBringUp(CMDIChildWnd* child)
{
    QMdiSubWindow* window = child ? child->GetSubWindow() : nullptr;
    if (!window)
        return;
    // A minimised window is restored first, so that its content is visible when it is given the
    // focus at the end. Activating alone would leave it minimised.
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    MDIActivate(child);
    if (QWidget* content = window->widget())
        content->setFocus(Qt::OtherFocusReason);
}

void CMDIFrameWnd::MDINext(bool previous)
{
    if (!m_pMdiArea)
        return;
    if (previous)
        m_pMdiArea->activatePreviousSubWindow();
    else
        m_pMdiArea->activateNextSubWindow();
}

bool CMDIFrameWnd::OnCmdMsg(unsigned nID, CmdCode code, CCmdUI* pCmdUI)
{
    // A command the document window handles ends here, so its handler takes precedence over the
    // frame's for the same id.
    if (CMDIChildWnd* child = MDIGetActive())
        if (child->OnCmdMsg(nID, code, pCmdUI))
            return true;
    return CFrameWnd::OnCmdMsg(nID, code, pCmdUI);
}

void CMDIFrameWnd::OnMDIActivate()
{
    OnUpdateFrameMenu();
    OnUpdateFrameTitle(true);
}

void CMDIFrameWnd::OnUpdateFrameMenu()
{
    // The bar keeps its popups while one of them is open; it switches once
    // that popup has closed and its events are done.
    if (auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        m_postedCalls.PostAfterClose(open, [this] { OnUpdateFrameMenu(); });
        return;
    }
    CMDIChildWnd* child = MDIGetActive();
    CMenu* menu = GetMenu(child ? child->GetMenuResourceID() : m_nIDHelp);
    // Moving between two windows of the same document type yields the same menu and leaves the bar
    // untouched. A menu that fails to load leaves the previous one in place.
    if (!menu || menu == m_pCurrentMenu || !GetMainWindow())
        return;
    menu->AttachTo(GetMainWindow()->menuBar());
    m_pCurrentMenu = menu;
}

void CMDIFrameWnd::OnUpdateFrameTitle(bool addToTitle)
{
    CMDIChildWnd* child = MDIGetActive();
    CDocument* document = child ? child->GetActiveDocument() : nullptr;
    // With the title "App" and the document "Report" the caption becomes "App - Report". A
    // maximised document window, or none, leaves just "App". Testing document first also ensures
    // that child is not null when IsZoomed is called.
    if ((m_dwStyle & FWS_ADDTOTITLE) && addToTitle && document && !child->IsZoomed())
        SetWindowText(m_strTitle + " - " + document->GetTitle());
    else
        SetWindowText(m_strTitle);
}

void CMDIFrameWnd::OnInitMenuPopup(QMenu* popup)
{
    // The Window popup is recognised by the commands it holds, not by its position or text. The
    // list is rebuilt each time it opens, before the base class handles the popup.
    if (m_pCurrentMenu && popup == m_pCurrentMenu->FindPopupWithCommand(ID_WINDOW_NEW, ID_WINDOW_NEW + 15))
        AppendWindowList(popup);
    CFrameWnd::OnInitMenuPopup(popup);
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetShownChildren(bool withIconic) const
{
    std::vector<CMDIChildWnd*> shown;
    for (CMDIChildWnd* child : GetChildren())
        if (!child->GetSubWindow()->isHidden() && (withIconic || !child->IsIconic()))
            shown.push_back(child);
    return shown;
}

void CMDIFrameWnd::AppendWindowList(QMenu* popup)
{
    // Earlier entries are known by their property. They leave the popup at once but are deleted
    // later, and actions() returns a copy, so removing entries inside the loop does not disturb
    // it.
    for (QAction* action : popup->actions())
        if (action->property(kWindowListProperty).toBool()) {
            popup->removeAction(action);
            action->deleteLater();
        }
    std::vector<CMDIChildWnd*> listed = GetShownChildren();
    CMDIChildWnd* active = MDIGetActive();
    const bool more = listed.size() > kMaxWindowListEntries;
    // With twelve windows and the eleventh active, the list shows windows 1 to 8 and then the
    // eleventh. If no window is active, the first nine stay as they are.
    if (more) {
        // The active window is always listed: past the ninth, it takes the
        // ninth entry.
        const bool activeListed = std::find(listed.begin(), listed.begin() + kMaxWindowListEntries, active) !=
                                  listed.begin() + kMaxWindowListEntries;
        listed.resize(kMaxWindowListEntries);
        if (!activeListed && active)
            listed.back() = active;
    }
    m_windowList.clear();
    for (CMDIChildWnd* child : listed) {
        // The separator is added with the first entry only, so an empty list leaves no stray line.
        // It carries the property too and goes at the next rebuild.
        if (m_windowList.empty())
            popup->addSeparator()->setProperty(kWindowListProperty, true);
        CString number;
        // The digit after "&" becomes the entry's access key, 1 to 9; ampersands in the caption
        // itself are doubled by MenuText.
        number.Format("&%zu ", m_windowList.size() + 1);
        // The id's offset equals the window's index in m_windowList, because the size is read
        // before the window is appended below. ActivateListedWindow depends on this match: the
        // entry labelled 1 has offset 0.
        const auto nID = static_cast<unsigned>(AFX_IDM_FIRST_MDICHILD + m_windowList.size());
        QAction* action = m_pCurrentMenu->AddItem(popup, number + MenuText(child->GetWindowText()), nID);
        action->setProperty(kWindowListProperty, true);
        // Only the active entry carries a mark; the others no empty box.
        action->setCheckable(child == active);
        action->setChecked(child == active);
        // Held by QPointer, so an entry whose window is deleted before it is chosen turns null
        // instead of dangling.
        m_windowList.emplace_back(child->GetSubWindow());
    }
    if (more)
        m_pCurrentMenu->AddItem(popup, AfxLoadString(AFX_IDS_MORE_WINDOWS), kMoreWindowsEntry)
            ->setProperty(kWindowListProperty, true);
}

void CMDIFrameWnd::OnMenuCommand(unsigned nID)
{
    // Ids from AFX_IDM_FIRST_MDICHILD up belong to the window list, so the subtraction cannot go
    // below zero. The call is posted because activating a window may replace the menu bar the
    // command came from.
    if (nID >= AFX_IDM_FIRST_MDICHILD)
        PostCall([this, nID] { ActivateListedWindow(nID - AFX_IDM_FIRST_MDICHILD); });
    else
        CFrameWnd::OnMenuCommand(nID);
}

void CMDIFrameWnd::ActivateListedWindow(unsigned index)
{
    if (index == kMoreWindowsEntry - AFX_IDM_FIRST_MDICHILD) {
        SelectWindowFromList();
        return;
    }
    // An index past the list as last built is ignored.
    if (index < m_windowList.size())
        if (CMDIChildWnd* child = AfxChildOf(m_windowList[index]))
            MDIBringUp(child);
}

void CMDIFrameWnd::SelectWindowFromList()
{
    const std::vector<CMDIChildWnd*> children = GetShownChildren();
    std::vector<CString> captions;
    std::size_t selected = 0;
    for (CMDIChildWnd* child : children) {
        if (child == MDIGetActive())
            selected = captions.size();
        captions.push_back(child->GetWindowText());
    }
    // Parallel to captions, so the dialog's answer indexes both. The dialog runs its own event
    // loop, in which a window may go away; the guarded pointer is therefore looked up again
    // afterwards.
    std::vector<QPointer<QMdiSubWindow>> windows;
    for (CMDIChildWnd* child : children)
        windows.emplace_back(child->GetSubWindow());
    if (const std::optional<std::size_t> chosen = RunSelectWindowDialog(captions, selected, GetWidget()))
        if (CMDIChildWnd* child = AfxChildOf(windows[*chosen]))
            MDIBringUp(child);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetRecent(const CMDIChildWnd* closing) const
{
    if (!m_pMdiArea)
        return nullptr;
    // Read backwards, from the latest activation: with the history A, B, C and C closing, the
    // answer is B, or A if B is hidden.
    const auto history = m_pMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = history.rbegin(); it != history.rend(); ++it)
        if (CMDIChildWnd* child = AfxChildOf(*it); child && child != closing && !(*it)->isHidden())
            return child;
    return nullptr;
}

void CMDIFrameWnd::MDIActivateRecent(CMDIChildWnd* next, bool maximise)
{
    QMdiSubWindow* window = next ? next->GetSubWindow() : nullptr;
    if (!window || !m_pMdiArea)
        return;
    m_pMdiArea->setActiveSubWindow(window);
    if (maximise && !window->isMaximized())
        window->showMaximized();
}

QSize CMDIFrameWnd::MDIClientSize() const
{
    // Before the main window is first shown its layout has not run; it is
    // run here so that a window opened then gets the area it will have.
    if (!m_pMdiArea->isVisible())
        if (QLayout* layout = GetMainWindow()->layout()) {
            // activate() only lays out again when the layout is marked as out of date, so it is
            // invalidated first.
            layout->invalidate();
            layout->activate();
        }
    return m_pMdiArea->contentsRect().size();
}

void CMDIFrameWnd::PlaceNewWindow(QMdiSubWindow* window)
{
    const QSize area = MDIClientSize();
    const MdiCascade cascade(area.width(), area.height(), CaptionHeight(window));
    // The index is the number of other windows that are shown and not minimised: the first window
    // gets place 0, a fourth beside three others place 3. Closing or minimising one lowers the
    // count, so a place can come up again.
    int index = 0;
    for (CMDIChildWnd* child : GetShownChildren(false))
        if (child->GetSubWindow() != window)
            ++index;
    SetPlace(window, cascade.PlaceOf(index));
}

void CMDIFrameWnd::CascadeWindows()
{
    std::vector<CMDIChildWnd*> windows = GetShownChildren(false);
    if (windows.empty())
        return;
    // The active window ends on top, at the last place of the cascade.
    CMDIChildWnd* active = MDIGetActive();
    // Moves the active window to the end and keeps the order of the others: A, B, C with B active
    // becomes A, C, B. A minimised active window is not in the list, which then stays as it is.
    if (const auto it = std::find(windows.begin(), windows.end(), active); it != windows.end())
        std::rotate(it, it + 1, windows.end());
    const int iconsTop = ArrangeIcons();
    const QSize area = MDIClientSize();
    // The cascade ends above the icon rows: an area 600 high with one row of 30 leaves 570.
    const MdiCascade cascade(area.width(), std::min(area.height(), iconsTop),
                             CaptionHeight(windows.front()->GetSubWindow()), static_cast<int>(windows.size()));
    int index = 0;
    for (CMDIChildWnd* child : windows) {
        QMdiSubWindow* window = child->GetSubWindow();
        // Restored first, so that the place set next applies to the normal window. Raising each in
        // turn leaves the last one on top.
        if (window->isMaximized())
            window->showNormal();
        SetPlace(window, cascade.PlaceOf(index++));
        window->raise();
    }
    MDIActivate(active);
}

void CMDIFrameWnd::OnWindowNew()
{
    CMDIChildWnd* active = MDIGetActive();
    if (CDocTemplate* docTemplate = active ? active->GetDocTemplate() : nullptr)
        docTemplate->OpenNewWindow(active);
}

void CMDIFrameWnd::OnMDIWindowCmd(unsigned nID)
{
    switch (nID) {
    case ID_WINDOW_CASCADE: CascadeWindows(); break;
    case ID_WINDOW_TILE_HORZ: TileHorizontally(); break;
    case ID_WINDOW_ARRANGE: ArrangeIcons(); break;
    default: break;
    }
}

void CMDIFrameWnd::TileHorizontally()
{
    const std::vector<CMDIChildWnd*> windows = GetShownChildren(false);
    if (windows.empty())
        return;
    const int iconsTop = ArrangeIcons();
    QRect area = m_pMdiArea->viewport()->rect();
    area.setHeight(std::min(area.height(), iconsTop));
    const int count = static_cast<int>(windows.size());
    // Full-width strips of equal height, the last taking the remainder of the division: 500 for
    // three windows gives 166 each, with tops at 0, 166 and 332, and the last is 168 high.
    const int height = area.height() / count;
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* window = windows[static_cast<std::size_t>(i)]->GetSubWindow();
        if (window->isMaximized())
            window->showNormal();
        const int top = i * height;
        const int bottom = i == count - 1 ? area.height() : top + height;
        window->setGeometry(0, top, area.width(), bottom - top);
    }
}

int CMDIFrameWnd::ArrangeIcons()
{
    const QRect area = m_pMdiArea->viewport()->rect();
    int x = 0;
    int y = area.height();
    int rowHeight = 0;
    for (CMDIChildWnd* child : GetChildren()) {
        if (!child->IsWindowVisible() || !child->IsIconic())
            continue;
        QMdiSubWindow* window = child->GetSubWindow();
        // y is the bottom of the current row. In an area of 500 x 400, three icons of 200 x 30
        // land at (0, 370), (200, 370) and, as 600 exceeds 500, (0, 340); the result is 340. The
        // test for x > 0 keeps an icon wider than the area from starting a new row when its row is
        // still empty.
        if (x > 0 && x + window->width() > area.width()) {
            x = 0;
            y -= rowHeight;
            rowHeight = 0;
        }
        rowHeight = std::max(rowHeight, window->height());
        window->move(x, y - window->height());
        x += window->width();
    }
    return y - rowHeight;
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(MDIGetActive() != nullptr);
}

void CMDIFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    if (app) {
        app->CloseAllDocuments();
        // Cleared before the window goes, so that the application does not keep a pointer to a
        // deleted main window.
        if (app->GetMainWnd() == this)
            app->SetMainWnd(nullptr);
    }
    // Deletes this object by way of PostNcDestroy, so nothing below may use a member; exit() is
    // static.
    DestroyWindow();
    // The documents and the window are gone: the loop ends unconditionally
    // (quit() would first ask the remaining top-level windows, and a window
    // that refuses would keep the program running without a main window).
    QCoreApplication::exit(0);
}

void CMDIFrameWnd::PostNcDestroy()
{
    // Requires that the frame was created with new and that no one else deletes it.
    delete this;
}

CString CMDIFrameWnd::GetMessageString(unsigned nID) const
{
    constexpr unsigned kSystemClose = 0xF060;
    const CMDIChildWnd* active = MDIGetActive();
    if (nID == kSystemClose && active && spectrel::PrintPreview::Of(active->GetSubWindow()))
        return spectrel::CommandPrompt(AFX_IDS_PREVIEW_CLOSE);
    return CFrameWnd::GetMessageString(nID);
}
