#pragma once
// CWnd: a command target that has a Qt widget. The C++ object owns the
// widget's life: destroying the window hides the widget, cuts its way back
// to this object and lets Qt delete it once control returns to the event
// loop, so that a window may be destroyed from inside its own events.
//
// Who deletes whom: a frame window (made with new) deletes itself as the
// last step of DestroyWindow, and no one else deletes it; a document window
// is destroyed by its document template, the main window by its own close
// or by the application's exit. A view belongs to its frame, which deletes
// it while the frame is destroyed. Other windows are members of, or owned
// by, the object that made them.

#include "framework/base/cmdtarget.h"
#include "framework/base/cstring.h"
#include "framework/base/window_styles.h"

#include <QPointer>
#include <QWidget>

#include <vector>

// Frame styles (classic values).
constexpr unsigned FWS_ADDTOTITLE = 0x00008000u;
constexpr unsigned FWS_PREFIXTITLE = 0x00040000u;

// The creation parameters that PreCreateWindow may look at and change.
struct CREATESTRUCT {
    unsigned style = 0;
    int x = -1;  // -1: the system's default position and size
    int y = -1;
    int cx = -1;
    int cy = -1;
    CString lpszName;
};

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    QWidget* GetWidget() const { return m_pWidget; }
    bool IsWindow() const { return !m_pWidget.isNull(); }
    bool IsWindowVisible() const { return m_pWidget && m_pWidget->isVisible(); }
    unsigned GetDlgCtrlID() const { return m_nID; }

    virtual void SetWindowText(const CString& text);
    CString GetWindowText() const;

    virtual bool PreCreateWindow(CREATESTRUCT& cs);
    // Lets the window take files dropped on it (OnDropFiles).
    void DragAcceptFiles(bool accept = true);
    // Files dropped on the window, in the order the drag lists them.
    virtual void OnDropFiles(const std::vector<CString>& paths);
    // Takes the widget away (see above) and then calls PostNcDestroy, which
    // deletes a frame: neither the caller nor an override may touch this
    // object afterwards.
    virtual bool DestroyWindow();

protected:
    void Attach(QWidget* widget, unsigned nID = 0);
    // Called last when the window has gone; frames delete themselves here,
    // as the last statement.
    virtual void PostNcDestroy() {}

    QPointer<QWidget> m_pWidget;
    unsigned m_nID = 0;
};

// The framework's main window, for dialogs without a parent.
class CWinApp;
QWidget* AfxGetMainWidget();
