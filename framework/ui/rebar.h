#pragma once
// CReBar: the band area along the top of the main window. Each band holds
// one bar, with a gripper by which the user drags it to another place in
// its row or to a row of its own. Bands start side by side in the order
// they were added; a band is shown exactly while its bar is.

#include "control_bar.h"

#include <vector>

class QToolBar;

constexpr unsigned RBS_BANDBORDERS = 0x0400u;
constexpr unsigned RBBS_FIXEDBMP = 0x0020u;
constexpr unsigned RBBS_GRIPPERALWAYS = 0x0080u;

class CReBar : public CControlBar {
    DECLARE_DYNAMIC(CReBar)
public:
    bool Create(CWnd* parent, unsigned ctrlStyle, unsigned style, unsigned nID);
    bool AddBar(CControlBar* bar, const char* text = nullptr, unsigned bandStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);

    int GetBandCount() const { return static_cast<int>(m_bands.size()); }
    QToolBar* GetBand(int index) const { return m_bands.at(static_cast<std::size_t>(index)).band; }

    void OnUpdateCmdUI(CFrameWnd*, bool) override {}

private:
    struct Band {
        CControlBar* bar;
        QToolBar* band;
    };
    std::vector<Band> m_bands;
};
