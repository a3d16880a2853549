/*
 * Builds a toolbar from a resource and connects its buttons to the frame. CreateEx makes the
 * QToolBar and its tooltip filter; LoadToolBar then cuts the icons from one bitmap strip and adds
 * the buttons, whose clicks are posted to the frame as commands. m_buttons keeps the resource's
 * order, with a null action for each separator, and is what lookups and the refresh of button
 * states walk through.
 */
#include "tool_bar.h"

#include "fly_by_prompt.h"
#include "framework/ui/frames/frame_wnd.h"
#include "framework/ui/commands/cmd_ui.h"
#include "framework/ui/resources/resource_loading.h"
#include "framework/ui/drawing/text_codec.h"

#include "framework/base/standard_ids.h"
#include "framework/base/toolbar_resource.h"

#include <QAction>
#include <QEvent>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

constexpr int kButtonMargin = 7;  // button = image + 7 in each direction
constexpr int kMaxToolTipLength = 79;

// Lets a button's tooltip through only while the bar asks for tooltips and
// the button has a short name.
class ToolTipFilter : public QObject {
public:
    ToolTipFilter(QObject* parent, std::function<bool(QObject*)> allow) : QObject(parent), m_allow(std::move(allow)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning true swallows the event. The callback is asked at each tooltip, so a change of
        // bar style takes effect without reinstalling the filter.
        return event->type() == QEvent::ToolTip && !m_allow(watched);
    }

private:
    std::function<bool(QObject*)> m_allow;
};

}  // namespace

CToolBar::CToolBar() = default;
// The bar's widget goes later than this object (deleteLater): its buttons,
// prompts and tooltip filter call back into this object, so they are cut
// off now.
CToolBar::~CToolBar()
{
    // Deleting a QObject takes it out of its parent's children and ends its event filtering, so
    // the bar will not delete it a second time.
    delete m_flyBy;
    delete m_toolTipFilter;
    if (QToolBar* bar = GetToolBarWidget())
        for (QAction* action : bar->actions())
            QObject::disconnect(action, nullptr, bar, nullptr);
}

QToolBar* CToolBar::GetToolBarWidget() const
{
    // The cast relies on CreateEx, which attaches a QToolBar and nothing else.
    return static_cast<QToolBar*>(GetWidget());
}

bool CToolBar::CreateEx(CWnd* parent, unsigned, unsigned style, unsigned nID)
{
    auto* mainWindow = parent ? qobject_cast<QMainWindow*>(parent->GetWidget()) : nullptr;
    if (!mainWindow)
        return false;
    auto* bar = new QToolBar(mainWindow);
    bar->setObjectName(QStringLiteral("toolbar%1").arg(nID));
    bar->setMovable(true);
    bar->setFloatable(false);
    bar->setAllowedAreas(Qt::TopToolBarArea);
    // Keeps the bar out of the main window's context menu of toolbars.
    bar->toggleViewAction()->setVisible(false);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    mainWindow->addToolBar(Qt::TopToolBarArea, bar);
    JoinFrame(parent, bar, style, nID);
    m_toolTipFilter = new ToolTipFilter(bar, [this](QObject* watched) { return FilterToolTip(watched); });
    return true;
}

bool CToolBar::FilterToolTip(QObject* watched)
{
    auto* button = qobject_cast<QToolButton*>(watched);
    // toolTip() falls back to the action's text, so it is empty only when both are; LoadToolBar
    // sets both from the short name.
    return (m_dwStyle & CBRS_TOOLTIPS) && button && button->defaultAction() &&
           !button->defaultAction()->toolTip().isEmpty();
}

bool CToolBar::LoadToolBar(unsigned nIDResource)
{
    const ToolBarResource* resource = spectrel::GetResources().FindToolBar(nIDResource);
    QToolBar* bar = GetToolBarWidget();
    if (!resource || !bar)
        return false;
    const QPixmap strip = spectrel::LoadPixmap(resource->bitmap);
    bar->setIconSize(QSize(resource->imageWidth, resource->imageHeight));
    // The hooks test m_pFrame when they are called. Once the frame's window is inactive or
    // disabled, the third one makes the next check bring back the idle message.
    m_flyBy = new spectrel::FlyByPrompt(bar, {
                                                 [this](unsigned nID) {
                                                     if (m_pFrame)
                                                         m_pFrame->SetMessageText(spectrel::CommandPrompt(nID));
                                                 },
                                                 [this] {
                                                     if (m_pFrame)
                                                         m_pFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
                                                 },
                                                 [this] {
                                                     return m_pFrame && m_pFrame->GetWidget() &&
                                                            m_pFrame->GetWidget()->isActiveWindow() &&
                                                            m_pFrame->GetWidget()->isEnabled();
                                                 },
                                             });
    // Counts buttons and not items, because separators have no picture in the strip. With images
    // 16 wide, the items A, separator, B take their pictures from x 0 and x 16.
    int image = 0;
    for (unsigned nID : resource->items) {
        if (nID == ID_SEPARATOR) {
            bar->addSeparator();
            m_buttons.push_back({nID, nullptr});
            continue;
        }
        const QPixmap pixmap = strip.copy(image * resource->imageWidth, 0, resource->imageWidth, resource->imageHeight);
        ++image;
        QAction* action = bar->addAction(QIcon(pixmap), QString());
        const QString shortName = DecodeText(spectrel::CommandShortName(nID)).left(kMaxToolTipLength);
        action->setText(shortName);
        action->setToolTip(shortName);
        action->setData(nID);
        // Posting lets the button finish its click before the command runs, which matters when the
        // command closes the window.
        QObject::connect(action, &QAction::triggered, bar, [this, nID] {
            if (m_pFrame)
                m_pFrame->PostCommand(nID);
        });
        if (QWidget* button = bar->widgetForAction(action)) {
            // An image of 16 by 15 gives a button of 23 by 22.
            button->setFixedSize(resource->imageWidth + kButtonMargin, resource->imageHeight + kButtonMargin);
            button->installEventFilter(m_toolTipFilter);
            if (auto* toolButton = qobject_cast<QToolButton*>(button))
                toolButton->setAutoRaise(true);
        }
        // Watch finds the button through its action, so the action must be on the bar by now.
        m_flyBy->Watch(action, nID);
        m_buttons.push_back({nID, action});
    }
    return true;
}

void CToolBar::SetBarStyle(unsigned style)
{
    CControlBar::SetBarStyle(style);
    // Before LoadToolBar there is no prompt object and the flag is only stored, so the style has
    // to be set after loading for fly-by prompts to start.
    if (m_flyBy)
        m_flyBy->SetEnabled((style & CBRS_FLYBY) != 0);
}

QAction* CToolBar::GetButtonAction(unsigned nID) const
{
    // Separators have no action and are passed over, so asking for ID_SEPARATOR gives null.
    for (const Button& button : m_buttons)
        if (button.id == nID && button.action)
            return button.action;
    return nullptr;
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler)
{
    for (const Button& button : m_buttons) {
        if (!button.action)
            continue;
        CActionCmdUI state(button.action, button.id);
        state.DoUpdate(target, disableIfNoHandler);
    }
}
