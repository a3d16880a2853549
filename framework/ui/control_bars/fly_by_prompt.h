#pragma once
// Fly-by prompts of a toolbar: when the pointer has rested on a button for
// 300 ms, the message pane shows the button's prompt; while one is shown,
// another button's prompt follows at once; every 200 ms the toolbar checks
// that the pointer is still over one of its buttons in an active, enabled
// window, and when it is not, the pane returns to the idle message.

#include <QObject>
#include <QTimer>

#include <functional>

class QAction;
class QToolBar;
class QToolButton;

namespace spectrel {

class FlyByPrompt : public QObject {
public:
    struct Hooks {
        std::function<void(unsigned nID)> showPrompt;
        std::function<void()> showIdle;
        std::function<bool()> isFrameActive;
    };

    static constexpr int kShowDelayMs = 300;
    static constexpr int kCheckIntervalMs = 200;

    FlyByPrompt(QToolBar* toolBar, Hooks hooks);
    void Watch(QAction* action, unsigned nID);
    // Off until the bar's style asks for fly-by prompts.
    void SetEnabled(bool on) { m_enabled = on; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    unsigned ButtonUnderPointer() const;
    void OnShowTimer();
    void OnCheckTimer();

    QToolBar* m_toolBar;
    Hooks m_hooks;
    QTimer m_showTimer;
    QTimer m_checkTimer;
    unsigned m_pendingId = 0;
    unsigned m_shownId = 0;
    bool m_shown = false;
    bool m_enabled = false;
};

}  // namespace spectrel
