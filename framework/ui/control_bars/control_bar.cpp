/*
 * Enters a control bar in its frame's list and takes it out again when the bar is destroyed.
 */
#include "control_bar.h"

#include "framework/ui/frames/frame_wnd.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

CControlBar::~CControlBar()
{
    if (m_pFrame)
        m_pFrame->RemoveControlBar(this);
}

void CControlBar::JoinFrame(CWnd* frame, QWidget* widget, unsigned style, unsigned nID)
{
    m_pFrame = dynamic_cast<CFrameWnd*>(frame);
    m_dwStyle = style;
    // The widget and id are in place before the frame learns of the bar.
    Attach(widget, nID);
    if (m_pFrame)
        m_pFrame->AddControlBar(this);
}
