/*
 * Shows a command's prompt once the pointer has rested on a toolbar button, and goes back to the
 * idle text when it leaves. An Enter event starts the single-shot show timer; when that fires over
 * the same button, the prompt appears and the repeating check timer takes over. From then on
 * polling, not Leave events, decides when the prompt ends.
 */
#include "fly_by_prompt.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QToolBar>
#include <QToolButton>

namespace spectrel {

namespace {
const char* const kCommandProperty = "spectrelCommand";
}

FlyByPrompt::FlyByPrompt(QToolBar* toolBar, Hooks hooks)
    : QObject(toolBar), m_pToolBar(toolBar), m_hooks(std::move(hooks))
{
    m_showTimer.setSingleShot(true);
    m_showTimer.setInterval(kShowDelayMs);
    m_checkTimer.setInterval(kCheckIntervalMs);
    connect(&m_showTimer, &QTimer::timeout, this, [this] { OnShowTimer(); });
    connect(&m_checkTimer, &QTimer::timeout, this, [this] { OnCheckTimer(); });
}

void FlyByPrompt::Watch(QAction* action, unsigned nID)
{
    if (QWidget* button = m_pToolBar->widgetForAction(action)) {
        button->setProperty(kCommandProperty, nID);
        button->installEventFilter(this);
    }
}

unsigned FlyByPrompt::ButtonUnderPointer() const
{
    // 0 stands for no button; a button that was never watched has no property and gives 0 too.
    if (!m_pToolBar->isVisible())
        return 0;
    for (QAction* action : m_pToolBar->actions()) {
        QWidget* button = m_pToolBar->widgetForAction(action);
        if (!button || !button->isVisible() || action->isSeparator())
            continue;
        if (button->rect().contains(button->mapFromGlobal(QCursor::pos())))
            return button->property(kCommandProperty).toUInt();
    }
    return 0;
}

bool FlyByPrompt::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_bEnabled)
        return false;
    const unsigned nID = watched->property(kCommandProperty).toUInt();
    if (event->type() == QEvent::Enter && nID != 0) {
        // With a prompt already up, the next button's prompt replaces it without the delay.
        if (m_bShown) {
            m_nShownID = nID;
            m_hooks.showPrompt(nID);
        } else {
            m_nPendingID = nID;
            m_showTimer.start();
        }
    } else if (event->type() == QEvent::Leave && !m_bShown) {
        m_showTimer.stop();
    }
    // Events are only observed, so the button still handles them.
    return false;
}

void FlyByPrompt::OnShowTimer()
{
    // The pointer may have moved on during the delay. The test for 0 is needed because no button
    // would otherwise match a pending 0.
    if (ButtonUnderPointer() != m_nPendingID || m_nPendingID == 0)
        return;
    m_bShown = true;
    m_nShownID = m_nPendingID;
    m_hooks.showPrompt(m_nShownID);
    m_checkTimer.start();
}

void FlyByPrompt::OnCheckTimer()
{
    const unsigned nID = ButtonUnderPointer();
    if (nID != 0 && m_hooks.isFrameActive()) {
        if (nID != m_nShownID) {
            m_nShownID = nID;
            m_hooks.showPrompt(nID);
        }
        return;
    }
    // Clearing m_bShown makes the next Enter wait for the full delay again.
    m_checkTimer.stop();
    m_bShown = false;
    m_nShownID = 0;
    m_hooks.showIdle();
}

}  // namespace spectrel
