#include "menu.h"

#include "framework/ui/resources/resource_loading.h"
#include "framework/ui/drawing/text_codec.h"

#include "framework/base/menu_resource.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {

// The application's style, except that a grayed item can be highlighted
// by the pointer and the arrow keys, so that its prompt shows; choosing it
// still does nothing.
class GrayedItemMenuStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_Menu_AllowActiveAndDisabled)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// One style for every popup, made on first use and kept for the life of
// the program (popups go by deleteLater and may outlive their menu).
QStyle* MenuStyle()
{
    static QStyle* const style = new GrayedItemMenuStyle(QStyleFactory::create(QApplication::style()->name()));
    return style;
}

// A separator under the pointer highlights nothing in Qt; the prompt must
// still go blank.
class SeparatorWatcher : public QObject {
public:
    SeparatorWatcher(QMenu* menu, spectrel::MenuHost* host) : QObject(menu), m_pMenu(menu), m_pHost(host) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove) {
            const QAction* action = m_pMenu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (!action || action->isSeparator())
                m_pHost->OnMenuSelect(0);
        }
        return false;
    }

private:
    QMenu* m_pMenu;
    spectrel::MenuHost* m_pHost;
};

}  // namespace

CMenu::~CMenu()
{
    // A menu may go while one of its popups is open or still handling an
    // event: the popup is cut off from the host now and deleted later.
    for (QMenu* popup : m_popups) {
        Unwatch(popup);
        popup->hide();
        popup->deleteLater();
    }
}

void CMenu::Unwatch(QMenu* popup)
{
    popup->disconnect(popup);
    for (QAction* action : popup->actions())
        action->disconnect(popup);
    for (SeparatorWatcher* watcher : popup->findChildren<SeparatorWatcher*>(Qt::FindDirectChildrenOnly))
        popup->removeEventFilter(watcher);
}

unsigned CMenu::CommandOf(const QAction* action)
{
    return action ? action->data().toUInt() : 0;
}

void CMenu::WatchPopup(QMenu* popup, spectrel::MenuHost* host)
{
    popup->setStyle(MenuStyle());
    QObject::connect(popup, &QMenu::aboutToShow, popup, [popup, host] {
        host->OnMenuSelect(0);
        host->OnInitMenuPopup(popup);
    });
    QObject::connect(popup, &QMenu::aboutToHide, popup, [host] { host->OnExitMenuLoop(); });
    QObject::connect(popup, &QMenu::hovered, popup,
                     [host](QAction* action) { host->OnMenuSelect(action->isSeparator() ? 0 : CommandOf(action)); });
    popup->installEventFilter(new SeparatorWatcher(popup, host));
}

QAction* CMenu::AddItem(QMenu* popup, const CString& text, unsigned nID) const
{
    QAction* action = popup->addAction(DecodeText(text));
    action->setData(nID);
    spectrel::MenuHost* host = m_pHost;
    QObject::connect(action, &QAction::triggered, popup, [host, nID] { host->OnMenuCommand(nID); });
    return action;
}

bool CMenu::LoadMenu(unsigned nIDResource, spectrel::MenuHost* host)
{
    const MenuResource* resource = spectrel::GetResources().FindMenu(nIDResource);
    if (!resource)
        return false;
    m_nID = nIDResource;
    m_pHost = host;
    for (const PopupResource& popupResource : resource->popups) {
        auto* popup = new QMenu(DecodeText(std::string_view(popupResource.title)));
        for (const MenuItemResource& item : popupResource.items) {
            if (item.flags & MF_SEPARATOR) {
                popup->addSeparator();
                continue;
            }
            QAction* action = AddItem(popup, item.text, item.id);
            action->setEnabled((item.flags & MF_GRAYED) == 0);
        }
        WatchPopup(popup, host);
        m_popups.push_back(popup);
    }
    return true;
}

void CMenu::AttachTo(QMenuBar* bar) const
{
    bar->clear();
    for (QMenu* popup : m_popups)
        bar->addMenu(popup);
}

QMenu* CMenu::FindPopupWithCommand(unsigned nFirst, unsigned nLast) const
{
    for (auto it = m_popups.rbegin(); it != m_popups.rend(); ++it)
        for (const QAction* action : (*it)->actions()) {
            const unsigned nID = CommandOf(action);
            if (nID >= nFirst && nID <= nLast)
                return *it;
        }
    return nullptr;
}
