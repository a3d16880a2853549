#pragma once
// CReBar: the band area along the top of the main window. Each band holds
// one bar, with a gripper by which the user drags it to another place in
// its row or to a row of its own. Bands start side by side in the order
// they were added; a band is shown exactly while its bar is. A toolbar's
// band is never narrower than the toolbar, so the main window cannot get
// narrower than its toolbar; the banner band gives way first.

#include "control_bar.h"

#include <QPointer>

class BandRows;

constexpr unsigned RBS_BANDBORDERS = 0x0400u;
constexpr unsigned RBBS_FIXEDBMP = 0x0020u;
constexpr unsigned RBBS_GRIPPERALWAYS = 0x0080u;

class CReBar : public CControlBar {
    DECLARE_DYNAMIC(CReBar)
public:
    bool Create(CWnd* parent, unsigned ctrlStyle, unsigned style, unsigned nID);
    bool AddBar(CControlBar* bar, const char* text = nullptr, unsigned bandStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);

    void OnUpdateCmdUI(CFrameWnd*, bool) override {}

private:
    QPointer<BandRows> m_pRows;
};
