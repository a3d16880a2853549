#pragma once
// The items whose state an update rule sets: a menu item or toolbar button
// (a QAction) and the result-only item used to ask whether a command may
// run. The status bar's panes have their own (status_bar.h).

#include "framework/base/cmdtarget.h"

class QAction;
class QMenu;

class CActionCmdUI : public CCmdUI {
public:
    CActionCmdUI(QAction* action, unsigned nID, QMenu* menu = nullptr);
    void Enable(bool on = true) override;
    void SetCheck(int check = 1) override;
    void SetText(const char* text) override;

    QAction* m_pAction;
    QMenu* m_pMenu;  // the popup that holds the item; null on a toolbar
};

// Asks the route from `target` whether command `nID` may run now: its
// update rule decides, and without one whether some object handles it.
bool AfxIsCommandEnabled(CCmdTarget* target, unsigned nID);
