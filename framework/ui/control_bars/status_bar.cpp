/*
 * Keeps a status bar's message pane and indicators. Create makes the QStatusBar that SetIndicators
 * then fills with labels. On a refresh, OnUpdateCmdUI wraps each indicator in a short-lived
 * CStatusCmdUI, through which the update rule changes the label. A pane stores its string apart
 * from the label, so a disabled pane can show it again later.
 */
#include "status_bar.h"

#include "framework/ui/frames/frame_wnd.h"
#include "framework/ui/resources/resource_loading.h"
#include "framework/ui/drawing/text_codec.h"

#include "framework/base/standard_ids.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

// The state of one indicator pane: disabled shows an empty pane.
class CStatusCmdUI : public CCmdUI {
public:
    CStatusCmdUI(CStatusBar::Pane& pane) : m_pane(pane) { m_nID = pane.id; }
    void Enable(bool on) override
    {
        CCmdUI::Enable(on);
        m_pane.label->setText(on ? DecodeText(m_pane.text) : QString());
    }
    void SetText(const char* text) override
    {
        // The string is stored as well, so a later Enable(true) shows the new text. The label
        // changes even on a disabled pane: the last of the two calls decides what is seen.
        m_pane.text = text ? text : "";
        m_pane.label->setText(DecodeText(m_pane.text));
    }

private:
    CStatusBar::Pane& m_pane;
};

bool CStatusBar::Create(CWnd* parent, unsigned style, unsigned nID)
{
    auto* mainWindow = parent ? qobject_cast<QMainWindow*>(parent->GetWidget()) : nullptr;
    if (!mainWindow)
        return false;
    auto* bar = new QStatusBar(mainWindow);
    bar->setSizeGripEnabled(true);
    mainWindow->setStatusBar(bar);
    JoinFrame(parent, bar, style, nID);
    return true;
}

bool CStatusBar::SetIndicators(const unsigned* ids, int count)
{
    auto* bar = static_cast<QStatusBar*>(GetWidget());
    // Collected apart from m_panes, so a missing string ends the call before a label is made or
    // the current panes are touched.
    std::vector<Pane> panes;
    for (int i = 0; i < count; ++i) {
        Pane pane {ids[i], CString(), nullptr};
        if (pane.id != ID_SEPARATOR && !AfxLoadString(pane.id, pane.text))
            return false;
        panes.push_back(pane);
    }
    for (Pane& pane : panes) {
        pane.label = new QLabel(bar);
        if (pane.id == ID_SEPARATOR) {
            pane.label->setFrameShape(QFrame::NoFrame);
            // The stretch factor gives this pane the width that the fixed indicators leave over.
            bar->addWidget(pane.label, 1);
        } else {
            pane.label->setFrameShape(QFrame::Panel);
            pane.label->setFrameShadow(QFrame::Sunken);
            pane.label->setAlignment(Qt::AlignCenter);
            // Two pixels of air on each side besides the frame: a frame width of 1 adds 6 to the
            // text width.
            const int margins = 2 * (pane.label->frameWidth() + 2);
            pane.label->setFixedWidth(bar->fontMetrics().horizontalAdvance(DecodeText(pane.text)) + margins);
            bar->addPermanentWidget(pane.label);
        }
    }
    m_panes = std::move(panes);
    return true;
}

int CStatusBar::CommandToIndex(unsigned nID) const
{
    for (std::size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].id == nID)
            return static_cast<int>(i);
    return -1;
}

void CStatusBar::SetPaneText(int index, const CString& text)
{
    // Only the label changes; an indicator goes back to its stored string when it is next enabled.
    if (index >= 0 && index < GetCount())
        m_panes[static_cast<std::size_t>(index)].label->setText(DecodeText(text));
}

CString CStatusBar::GetPaneText(int index) const
{
    if (index < 0 || index >= GetCount())
        return CString();
    // Read from the label, so a disabled indicator gives an empty string.
    return EncodeText(m_panes[static_cast<std::size_t>(index)].label->text());
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler)
{
    for (Pane& pane : m_panes) {
        // The message pane has no update rule; its text is set through SetPaneText.
        if (pane.id == ID_SEPARATOR)
            continue;
        CStatusCmdUI state(pane);
        state.DoUpdate(target, disableIfNoHandler);
    }
}
