#pragma once
// The main window disabled for a scope (a print job), as a modal dialog
// disables it, without losing the user's place: Qt takes the keyboard focus
// from a widget that is disabled, and the window, once active again, gives
// it to the first widget of its focus chain, whose document window the
// document area then activates. The document window that was active and
// the widget that had the focus get both back when the window is enabled.

#include <QPointer>
#include <QWidget>

class CMDIChildWnd;
class QMdiSubWindow;

namespace spectrel {

class DisabledMainWindow {
public:
    DisabledMainWindow();
    ~DisabledMainWindow() { Enable(); }
    DisabledMainWindow(const DisabledMainWindow&) = delete;
    DisabledMainWindow& operator=(const DisabledMainWindow&) = delete;

    // Enables the main window again, once; the destructor does it otherwise.
    void Enable();

private:
    QPointer<QWidget> m_pWidget;
    QPointer<QMdiSubWindow> m_pActive;
    QPointer<QWidget> m_pFocus;
};

}  // namespace spectrel
