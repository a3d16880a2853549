/*
 * Scrolls a view continuously while the pointer is away from an anchor point. Start shows the
 * mark, changes the cursor, filters the whole application's events and starts the timer; each Tick
 * turns the pointer's offset into a scroll step for the owner's callback. Stop undoes all of it,
 * whether called by the filter, the owner or the destructor.
 */
#include "pan_mode.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace spectrel {

namespace {

constexpr int kMarkSize = 24;

QPixmap AnchorMark(bool horizontal, bool vertical)
{
    QPixmap pixmap(kMarkSize, kMarkSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(1.5, 1.5, kMarkSize - 3, kMarkSize - 3));
    painter.setBrush(Qt::black);
    // The centre is 12, so the upper arrow has its tip at 4 and its base at 9, the lower one its
    // tip at 20 and its base at 15.
    const double c = kMarkSize / 2.0;
    if (vertical) {
        painter.drawPolygon(QPolygonF({{c, 4}, {c - 4, 9}, {c + 4, 9}}));
        painter.drawPolygon(QPolygonF({{c, kMarkSize - 4.0}, {c - 4, kMarkSize - 9.0}, {c + 4, kMarkSize - 9.0}}));
    }
    if (horizontal) {
        painter.drawPolygon(QPolygonF({{4, c}, {9, c - 4}, {9, c + 4}}));
        painter.drawPolygon(QPolygonF({{kMarkSize - 4.0, c}, {kMarkSize - 9.0, c - 4}, {kMarkSize - 9.0, c + 4}}));
    }
    painter.drawEllipse(QPointF(c, c), 1.5, 1.5);
    return pixmap;
}

}  // namespace

PanMode::PanMode(QWidget* viewport, bool horizontal, bool vertical, ScrollBy scrollBy)
    : m_pViewport(viewport), m_bHorizontal(horizontal), m_bVertical(vertical), m_scrollBy(std::move(scrollBy))
{
    m_timer.setInterval(kIntervalMs);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
}

PanMode::~PanMode()
{
    // An active mode still resets the viewport's cursor here, so the viewport must outlive this
    // object.
    Stop();
}

void PanMode::Start(QPoint anchor)
{
    m_anchor = anchor;
    m_bActive = true;
    auto* mark = new QLabel(m_pViewport);
    mark->setPixmap(AnchorMark(m_bHorizontal, m_bVertical));
    // The mark lies under the pointer, so mouse events have to pass through it to the viewport.
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    mark->setGeometry(anchor.x() - kMarkSize / 2, anchor.y() - kMarkSize / 2, kMarkSize, kMarkSize);
    mark->show();
    m_pMark = mark;
    m_pViewport->setCursor(m_bVertical && !m_bHorizontal ? Qt::SizeVerCursor : Qt::SizeAllCursor);
    // Installed on the application, so a key or click in another window ends the mode too.
    qApp->installEventFilter(this);
    m_timer.start();
}

void PanMode::Stop()
{
    if (!m_bActive)
        return;
    m_bActive = false;
    m_timer.stop();
    qApp->removeEventFilter(this);
    delete m_pMark;
    m_pMark = nullptr;
    m_pViewport->unsetCursor();
}

bool PanMode::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: Stop(); return true;  // the key or click only ends the mode
    default: return false;
    }
}

void PanMode::Tick()
{
    // Integer division drops the fraction, so offsets of up to 9 pixels either way do not scroll;
    // 35 gives 3 and -35 gives -3.
    const QPoint offset = m_pViewport->mapFromGlobal(QCursor::pos()) - m_anchor;
    const int dx = m_bHorizontal ? offset.x() / 10 : 0;
    const int dy = m_bVertical ? offset.y() / 10 : 0;
    if (dx != 0 || dy != 0)
        m_scrollBy(dx, dy);
}

}  // namespace spectrel
