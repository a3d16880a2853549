/*
 * Scrolls a document area that may be larger than its window. The widget forwards its events; the
 * position lives in m_scrollPos, and bar actions, wheel notches and pan movements become a target
 * for ScrollToPosition, which clamps it, moves the picture and writes the bars back through
 * SyncBar. UpdateBars runs when the widget is made, the extent is set or the size changes, because
 * range and mappings follow from the bars shown and the client size. Painting takes the position
 * as the device origin in OnPrepareDC.
 */
#include "scroll_view.h"

#include "pan_mode.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kWheelDelta = 120;  // one notch

// The widget of a scrolling view: reports its events to the view and keeps
// every scroll decision there.
class ScrollViewWidget : public QAbstractScrollArea {
public:
    ScrollViewWidget(CScrollView* owner, QWidget* parent) : QAbstractScrollArea(parent), m_pOwner(owner)
    {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::ClickFocus);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
            const Qt::Orientation orientation = bar->orientation();
            bar->installEventFilter(this);
            // Qt sends this after moving the slider position but before changing the value, so the
            // view can still replace the outcome of the action.
            connect(bar, &QScrollBar::actionTriggered, this, [this, orientation](int action) {
                if (m_pOwner)
                    m_pOwner->OnScrollBarAction(orientation, action);
            });
            // Serves value changes made outside an action, such as setValue; during an action
            // SyncBar has already stored the value with signals blocked.
            connect(bar, &QScrollBar::valueChanged, this, [this, orientation](int value) {
                if (m_pOwner)
                    m_pOwner->OnScrollBarValue(orientation, value);
            });
        }
    }

    // The view's destructor calls this because the widget is deleted later by the event loop and
    // outlives the view for a while.
    void Detach() { m_pOwner = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (m_pOwner)
            m_pOwner->OnPaint(event);
    }
    void resizeEvent(QResizeEvent*) override
    {
        if (m_pOwner)
            m_pOwner->OnSize();
    }
    void wheelEvent(QWheelEvent* event) override
    {
        if (m_pOwner)
            m_pOwner->OnMouseWheel(event);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (m_pOwner && event->button() == Qt::MiddleButton)
            m_pOwner->OnMiddleButton(event);
        else
            QAbstractScrollArea::mousePressEvent(event);
    }
    // The view has no keyboard handling: keys never scroll it.
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
    // ScrollToPosition moves or repaints the viewport itself, so the scroll area's own reaction to
    // a changed bar value is switched off.
    void scrollContentsBy(int, int) override {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The wheel over a scroll bar scrolls the view by the view's rule.
        if (event->type() == QEvent::Wheel && m_pOwner) {
            m_pOwner->OnMouseWheel(static_cast<QWheelEvent*>(event));
            return true;
        }
        return QAbstractScrollArea::eventFilter(watched, event);
    }

private:
    CScrollView* m_pOwner;
};

// The cast is unchecked and relies on CreateViewWidget having stored a ScrollViewWidget in
// m_pWidget.
ScrollViewWidget* AreaOf(QWidget* widget)
{
    return static_cast<ScrollViewWidget*>(widget);
}

}  // namespace

IMPLEMENT_DYNAMIC(CScrollView, CView)

CScrollView::CScrollView() = default;

CScrollView::~CScrollView()
{
    // The pan callback captures this view, so pan mode must end before the view's members go.
    m_pPanMode.reset();
    if (m_pWidget)
        AreaOf(m_pWidget)->Detach();
}

QWidget* CScrollView::CreateViewWidget(QWidget* parentWidget)
{
    auto* widget = new ScrollViewWidget(this, parentWidget);
    // Stored here, ahead of Attach in CView::Create, because UpdateBars returns at once without a
    // widget.
    m_pWidget = widget;
    UpdateBars();
    return widget;
}

void CScrollView::SetScrollSizes(int mapMode, CSize64 total, CSize64 page, CSize64 line)
{
    m_nMapMode = mapMode;
    m_totalDev = total;
    // Only a size that is zero on both axes takes the default; {0, 50} is kept as given.
    m_pageDev = page == CSize64 {} ? DefaultPageStep(total) : page;
    m_lineDev = line == CSize64 {} ? DefaultLineStep(total) : line;
    UpdateBars();
}

QScrollBar* CScrollView::Bar(Qt::Orientation orientation) const
{
    auto* area = AreaOf(m_pWidget);
    return orientation == Qt::Vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
}

bool CScrollView::IsScrollBarShown(Qt::Orientation orientation) const
{
    return orientation == Qt::Vertical ? m_bars.vertical : m_bars.horizontal;
}

void CScrollView::UpdateBars()
{
    if (!m_pWidget)
        return;
    auto* area = AreaOf(m_pWidget);
    // This rectangle includes the space the bars take, so the outcome does not depend on which
    // bars are shown at the moment.
    const QSize full = area->contentsRect().size();
    const int barWidth = area->verticalScrollBar()->sizeHint().width();
    const int barHeight = area->horizontalScrollBar()->sizeHint().height();
    m_bars = NeededScrollBars(m_totalDev, {full.width(), full.height()}, barWidth, barHeight);
    // A policy change can resize the viewport and re-enter this method through OnSize; the nested
    // call measures the same rectangle and so reaches the same result.
    area->setVerticalScrollBarPolicy(m_bars.vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(m_bars.horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // With an area of 800 by 600, bars 15 thick and both shown, the client is 785 by 585.
    m_client = {full.width() - (m_bars.vertical ? barWidth : 0), full.height() - (m_bars.horizontal ? barHeight : 0)};
    m_range = {m_bars.horizontal ? ScrollRange(m_totalDev.cx, m_client.cx) : 0,
               m_bars.vertical ? ScrollRange(m_totalDev.cy, m_client.cy) : 0};
    m_hMapping = ScrollBarMapping(m_range.cx);
    m_vMapping = ScrollBarMapping(m_range.cy);
    // A larger window or a shorter document can leave the position past the end: 900 with a new
    // range of 700 becomes 700. The mappings are already rebuilt, as SyncBar below needs them.
    const CPoint64 clamped {ClampScroll(m_scrollPos.x, m_range.cx), ClampScroll(m_scrollPos.y, m_range.cy)};
    if (!(clamped == m_scrollPos)) {
        m_scrollPos = clamped;
        area->viewport()->update();
    }
    SyncBar(Qt::Horizontal);
    SyncBar(Qt::Vertical);
}

void CScrollView::SyncBar(Qt::Orientation orientation)
{
    QScrollBar* bar = Bar(orientation);
    const bool vertical = orientation == Qt::Vertical;
    const ScrollBarMapping& mapping = vertical ? m_vMapping : m_hMapping;
    const std::int64_t position = vertical ? m_scrollPos.y : m_scrollPos.x;
    const std::int64_t client = vertical ? m_client.cy : m_client.cx;
    // Without the blocker each setter could report back through OnScrollBarValue, and a position
    // converted to a scaled bar and back may differ from the exact one.
    const QSignalBlocker blocker(bar);
    // The range comes first because the bar bounds a new value by the range it has at that moment.
    bar->setRange(0, mapping.BarMaximum());
    bar->setPageStep(mapping.ToBarLength(client));
    bar->setSingleStep(1);
    // Qt copies the slider position into the value once an action's handlers return, so both must
    // hold the view's position.
    bar->setSliderPosition(mapping.ToBar(position));
    bar->setValue(mapping.ToBar(position));
}

void CScrollView::ScrollToPosition(CPoint64 position)
{
    const CPoint64 target {ClampScroll(position.x, m_range.cx), ClampScroll(position.y, m_range.cy)};
    // Old minus new, the direction the picture moves: going from 100 down to 130 gives -30, so the
    // pixels shift up by 30.
    const std::int64_t dx = m_scrollPos.x - target.x;
    const std::int64_t dy = m_scrollPos.y - target.y;
    if (dx == 0 && dy == 0)
        return;
    m_scrollPos = target;
    if (m_pWidget) {
        QWidget* viewport = AreaOf(m_pWidget)->viewport();
        // While some of the old picture stays in sight its pixels are moved and only the uncovered
        // strip is repainted. The test also bounds both distances by int widths, which makes the
        // narrowing casts lossless.
        if (std::abs(dx) < viewport->width() && std::abs(dy) < viewport->height())
            viewport->scroll(static_cast<int>(dx), static_cast<int>(dy));
        else
            viewport->update();
        SyncBar(Qt::Horizontal);
        SyncBar(Qt::Vertical);
    }
}

void CScrollView::ScrollBy(std::int64_t dx, std::int64_t dy)
{
    ScrollToPosition({m_scrollPos.x + dx, m_scrollPos.y + dy});
}

void CScrollView::OnScrollBarAction(Qt::Orientation orientation, int action)
{
    const bool vertical = orientation == Qt::Vertical;
    const std::int64_t position = vertical ? m_scrollPos.y : m_scrollPos.x;
    const std::int64_t line = vertical ? m_lineDev.cy : m_lineDev.cx;
    const std::int64_t page = vertical ? m_pageDev.cy : m_pageDev.cx;
    const std::int64_t range = vertical ? m_range.cy : m_range.cx;
    // Steps start from the exact 64-bit position, not from the bar's value, which may be scaled. A
    // target may overshoot: position 10 less a line of 20 gives -10, and ScrollToPosition clamps
    // it.
    std::int64_t target = position;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: target = position + line; break;
    case QAbstractSlider::SliderSingleStepSub: target = position - line; break;
    case QAbstractSlider::SliderPageStepAdd: target = position + page; break;
    case QAbstractSlider::SliderPageStepSub: target = position - page; break;
    case QAbstractSlider::SliderToMinimum: target = 0; break;
    case QAbstractSlider::SliderToMaximum: target = range; break;
    // The slider position is read because the bar's value still holds the old place during a drag.
    case QAbstractSlider::SliderMove:
        target = (vertical ? m_vMapping : m_hMapping).FromBar(Bar(orientation)->sliderPosition());
        break;
    default: break;
    }
    if (vertical)
        ScrollToPosition({m_scrollPos.x, target});
    else
        ScrollToPosition({target, m_scrollPos.y});
    // What the bar itself would have done is replaced by the position above.
    SyncBar(orientation);
}

void CScrollView::OnScrollBarValue(Qt::Orientation orientation, int value)
{
    const bool vertical = orientation == Qt::Vertical;
    const std::int64_t target = (vertical ? m_vMapping : m_hMapping).FromBar(value);
    if (vertical)
        ScrollToPosition({m_scrollPos.x, target});
    else
        ScrollToPosition({target, m_scrollPos.y});
}

void CScrollView::OnMouseWheel(QWheelEvent* event)
{
    // Ignored events go on to the parent widget, which may give these modifiers a meaning.
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    event->accept();
    // Fine-grained wheels send parts of a notch, so the rest is carried over: three events of 50
    // add up to 150, which scrolls one notch and keeps 30. Division truncates toward zero, so -150
    // likewise gives -1 and keeps -30.
    m_nWheelRemainder += event->angleDelta().y();
    const int notches = m_nWheelRemainder / kWheelDelta;
    m_nWheelRemainder %= kWheelDelta;
    if (notches == 0)
        return;
    const std::int64_t lines = QApplication::wheelScrollLines();
    if (m_bars.vertical) {
        // A notch moves at most one page: 3 lines of 20 with a page of 50 give 50. Turning the
        // wheel away from the user is positive and must lower the position, hence the minus sign.
        const std::int64_t step = std::min(lines * m_lineDev.cy, m_pageDev.cy);
        ScrollBy(0, -notches * step);
    } else if (m_bars.horizontal) {
        const std::int64_t step = std::min(lines * m_lineDev.cx, m_pageDev.cx);
        ScrollBy(-notches * step, 0);
    }
}

void CScrollView::OnMiddleButton(QMouseEvent* event)
{
    event->accept();
    if (!m_bars.vertical && !m_bars.horizontal)
        return;
    QWidget* viewport = AreaOf(m_pWidget)->viewport();
    // Assigning a new object also ends a pan that was still held here. Its movements pass through
    // ScrollBy and are clamped like the others.
    m_pPanMode = std::make_unique<spectrel::PanMode>(viewport, m_bars.horizontal, m_bars.vertical,
                                                     [this](int dx, int dy) { ScrollBy(dx, dy); });
    m_pPanMode->Start(viewport->mapFromGlobal(event->globalPosition().toPoint()));
}

void CScrollView::OnSize()
{
    UpdateBars();
    if (m_pWidget)
        AreaOf(m_pWidget)->viewport()->update();
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    pDC->SetMapMode(m_nMapMode);
    // At scroll position 300 the origin is -300, so a point at 320 is drawn 20 below the top of
    // the window. A printed page does not depend on the scroll position.
    if (!pDC->IsPrinting())
        pDC->SetViewportOrg(-m_scrollPos.x, -m_scrollPos.y);
    CView::OnPrepareDC(pDC, pInfo);
}
