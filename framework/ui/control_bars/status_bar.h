#pragma once
// CStatusBar: the message pane (pane 0, stretching, no border) and the
// indicator panes, each as wide as its string in the bar's font. A pane
// whose update rule disables it shows no text but keeps its width.

#include "control_bar.h"

#include <vector>

class QLabel;

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    bool Create(CWnd* parent, unsigned style, unsigned nID);
    // Pane ids in order; ID_SEPARATOR is the message pane. Fails when an
    // indicator has no string.
    bool SetIndicators(const unsigned* ids, int count);

    int GetCount() const { return static_cast<int>(m_panes.size()); }
    int CommandToIndex(unsigned nID) const;
    void SetPaneText(int index, const CString& text);
    CString GetPaneText(int index) const;
    QLabel* GetPaneWidget(int index) const { return m_panes.at(static_cast<std::size_t>(index)).label; }

    void OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler) override;

private:
    struct Pane {
        unsigned id;
        CString text;  // the indicator's string
        QLabel* label;
    };
    friend class CStatusCmdUI;
    std::vector<Pane> m_panes;
};
