#pragma once
// CMenu: a menu bar built from a menu resource, as one QMenu per popup.
// What happens in it goes to its host: a popup about to open (for the
// update rules), an item highlighted (for the prompt), the menu closing,
// and an item chosen.

#include "framework/base/cstring.h"

#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace spectrel {

// What a menu tells the window that shows it.
class MenuHost {
public:
    virtual void OnInitMenuPopup(QMenu* popup) = 0;
    // `nID` 0: a separator or a popup title is highlighted.
    virtual void OnMenuSelect(unsigned nID) = 0;
    virtual void OnExitMenuLoop() = 0;
    virtual void OnMenuCommand(unsigned nID) = 0;

protected:
    ~MenuHost() = default;
};

}  // namespace spectrel

class CMenu {
public:
    CMenu() = default;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
    ~CMenu();

    // Builds menu bar `nIDResource`; this object owns the popups.
    bool LoadMenu(unsigned nIDResource, spectrel::MenuHost* host);
    unsigned GetMenuId() const { return m_nID; }

    // Puts the popups on `bar` in place of whatever it held.
    void AttachTo(QMenuBar* bar) const;
    const std::vector<QMenu*>& Popups() const { return m_popups; }
    // The last popup that holds an item with a command in nFirst..nLast.
    QMenu* FindPopupWithCommand(unsigned nFirst, unsigned nLast) const;

    // Makes an item of `popup` that sends `nID` to the host.
    QAction* AddItem(QMenu* popup, const CString& text, unsigned nID) const;
    static unsigned CommandOf(const QAction* action);

    // Hooks a popup that Qt makes (a system menu) to the host's prompts.
    static void WatchPopup(QMenu* popup, spectrel::MenuHost* host);

private:
    // Cuts `popup` off from the host: no more prompts or commands.
    static void Unwatch(QMenu* popup);

    unsigned m_nID = 0;
    spectrel::MenuHost* m_pHost = nullptr;
    std::vector<QMenu*> m_popups;
};
