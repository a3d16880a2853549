/*
 * Shows the prompt of a button the pointer rests on. Entering a watched button starts the one-shot
 * show timer; if the pointer is still there when it fires, the prompt appears and the repeating
 * check timer runs until the pointer is off the buttons or the frame is inactive. m_shown
 * separates the two phases: once it is set, entering a button changes the prompt at once and
 * leaving one is ignored.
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
    : QObject(toolBar), m_toolBar(toolBar), m_hooks(std::move(hooks))
{
    m_showTimer.setSingleShot(true);
    m_showTimer.setInterval(kShowDelayMs);
    m_checkTimer.setInterval(kCheckIntervalMs);
    connect(&m_showTimer, &QTimer::timeout, this, [this] { OnShowTimer(); });
    connect(&m_checkTimer, &QTimer::timeout, this, [this] { OnCheckTimer(); });
}

void FlyByPrompt::Watch(QAction* action, unsigned nID)
{
    if (QWidget* button = m_toolBar->widgetForAction(action)) {
        // The id travels on the button widget, where the event filter and ButtonUnderPointer read
        // it back; 0 counts as no command.
        button->setProperty(kCommandProperty, nID);
        button->installEventFilter(this);
    }
}

unsigned FlyByPrompt::ButtonUnderPointer() const
{
    if (!m_toolBar->isVisible())
        return 0;
    for (QAction* action : m_toolBar->actions()) {
        QWidget* button = m_toolBar->widgetForAction(action);
        if (!button || !button->isVisible() || action->isSeparator())
            continue;
        if (button->rect().contains(button->mapFromGlobal(QCursor::pos())))
            return button->property(kCommandProperty).toUInt();
    }
    return 0;
}

bool FlyByPrompt::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_enabled)
        return false;
    const unsigned nID = watched->property(kCommandProperty).toUInt();
    if (event->type() == QEvent::Enter && nID != 0) {
        if (m_shown) {
            m_shownId = nID;
            m_hooks.showPrompt(nID);
        } else {
            m_pendingId = nID;
            // Starting a running timer restarts it, so each newly entered button needs its own
            // full delay.
            m_showTimer.start();
        }
    } else if (event->type() == QEvent::Leave && !m_shown) {
        m_showTimer.stop();
    }
    return false;
}

void FlyByPrompt::OnShowTimer()
{
    // The pointer may have moved on without a Leave event being seen, so its real position
    // decides.
    if (ButtonUnderPointer() != m_pendingId || m_pendingId == 0)
        return;
    m_shown = true;
    m_shownId = m_pendingId;
    m_hooks.showPrompt(m_shownId);
    m_checkTimer.start();
}

void FlyByPrompt::OnCheckTimer()
{
    const unsigned nID = ButtonUnderPointer();
    if (nID != 0 && m_hooks.isFrameActive()) {
        if (nID != m_shownId) {
            m_shownId = nID;
            m_hooks.showPrompt(nID);
        }
        return;
    }
    m_checkTimer.stop();
    m_shown = false;
    m_shownId = 0;
    m_hooks.showIdle();
}

}  // namespace spectrel
