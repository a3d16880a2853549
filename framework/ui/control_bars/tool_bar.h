#pragma once
// CToolBar: a row of flat buttons from a toolbar resource, one command per
// button, images cut from the resource's bitmap. With CBRS_TOOLTIPS a
// button shows its command's short name as a tooltip; with CBRS_FLYBY its
// prompt goes to the frame's message pane (FlyByPrompt).

#include "control_bar.h"

#include <QPointer>

#include <memory>
#include <vector>

class QAction;
class QToolBar;
namespace spectrel {
class FlyByPrompt;
}

constexpr unsigned TBSTYLE_FLAT = 0x0800u;

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    // The bar's window in `parent` (a main frame), docked at the top.
    bool CreateEx(CWnd* parent, unsigned ctrlStyle, unsigned style, unsigned nID);
    bool LoadToolBar(unsigned nIDResource);
    void SetBarStyle(unsigned style) override;

    QAction* GetButtonAction(unsigned nID) const;
    QToolBar* GetToolBarWidget() const;

    void OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler) override;

private:
    struct Button {
        unsigned id;
        QAction* action;  // null for a separator
    };
    bool FilterToolTip(QObject* watched);
    std::vector<Button> m_buttons;
    // Both belong to the bar's widget, which may outlive this object.
    QPointer<spectrel::FlyByPrompt> m_flyBy;
    QPointer<QObject> m_toolTipFilter;
};
