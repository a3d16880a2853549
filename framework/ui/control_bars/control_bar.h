#pragma once
// CControlBar: a bar of the main window (toolbar, status bar, rebar, dialog
// bar). It belongs to its frame, which finds it by window id for the View
// commands and refreshes its items whenever the application falls idle.

#include "framework/ui/frames/wnd.h"

class CFrameWnd;

// Bar styles (classic values).
constexpr unsigned CBRS_TOOLTIPS = 0x0010u;
constexpr unsigned CBRS_FLYBY = 0x0020u;
constexpr unsigned CBRS_BORDER_TOP = 0x0200u;
constexpr unsigned CBRS_BORDER_BOTTOM = 0x0800u;
constexpr unsigned CBRS_ALIGN_TOP = 0x1000u;
constexpr unsigned CBRS_ALIGN_BOTTOM = 0x4000u;
constexpr unsigned CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr unsigned CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    ~CControlBar() override;

    unsigned GetBarStyle() const { return m_dwStyle; }
    virtual void SetBarStyle(unsigned style) { m_dwStyle = style; }
    // Shown or hidden by the user, whether or not the main window is on screen yet.
    bool IsBarVisible() const { return m_pWidget && !m_pWidget->isHidden(); }

    // Applies the update rules of the frame's route to the bar's items.
    virtual void OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler) = 0;

protected:
    friend class CFrameWnd;
    // Called by each bar's Create: joins `frame`'s bar list.
    void JoinFrame(CWnd* frame, QWidget* widget, unsigned style, unsigned nID);

    CFrameWnd* m_pFrame = nullptr;
    unsigned m_dwStyle = 0;
};
