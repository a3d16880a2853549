/*
 * Measures and draws text through a QPainter, in coordinates that m_viewportOrg shifts against the
 * painter's own. GetClipBox gives the visible area in the shifted coordinates, and TextOut uses
 * its right edge to shorten a text before drawing. Without a painter, text is measured in the
 * application font and nothing is drawn.
 */
#include "cdc.h"

#include "visible_text.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <climits>

namespace {

int ToDevice(std::int64_t value)
{
    // Anything this far outside is clipped anyway.
    constexpr std::int64_t kLimit = INT_MAX / 2;
    // Half of INT_MAX leaves room for TextOut to add the font's ascent without overflowing an int.
    return static_cast<int>(value < -kLimit ? -kLimit : value > kLimit ? kLimit : value);
}

}  // namespace

CDC::CDC() : m_screenFont(QApplication::font()) {}

CDC::CDC(QPainter* painter) : m_pPainter(painter) {}

CSize CDC::GetTextExtent(std::string_view text) const
{
    const QFontMetrics metrics = m_pPainter ? m_pPainter->fontMetrics() : QFontMetrics(m_screenFont);
    return {metrics.horizontalAdvance(ShownText(text)), metrics.height()};
}

void CDC::TextOut(std::int64_t x, std::int64_t y, std::string_view text)
{
    if (!m_pPainter)
        return;
    const QFontMetrics metrics = m_pPainter->fontMetrics();
    // The last argument is the room to the right of x: a clip edge at 500 and x at 120 leave 380.
    const QString shown = VisibleText(text, metrics, GetClipBox().right - x);
    if (shown.isEmpty())
        return;
    m_nCharactersDrawn += static_cast<std::size_t>(shown.size());
    // drawText places the baseline, while y is the top of the text, hence the added ascent.
    m_pPainter->drawText(QPoint(ToDevice(x + m_viewportOrg.x), ToDevice(y + m_viewportOrg.y) + metrics.ascent()),
                         shown);
}

int CDC::SetMapMode(int mapMode)
{
    const int previous = m_nMapMode;
    m_nMapMode = mapMode;
    return previous;
}

CRect64 CDC::GetClipBox() const
{
    QRect device;
    if (m_pPainter && m_pPainter->hasClipping()) {
        device = m_pPainter->clipBoundingRect().toAlignedRect();
    } else if (m_pPainter && m_pPainter->device()) {
        // A painter that scales (a page shown smaller, say) covers more
        // than the device's pixels.
        const QRect pixels(0, 0, m_pPainter->device()->width(), m_pPainter->device()->height());
        // At a scale of 0.5, a device 800 pixels wide covers 1600 painter units.
        device = m_pPainter->combinedTransform().inverted().mapRect(pixels);
    }
    // QRect::right() is left + width - 1, so the exclusive edges are worked out from width and
    // height.
    return {device.left() - m_viewportOrg.x, device.top() - m_viewportOrg.y,
            device.left() + device.width() - m_viewportOrg.x, device.top() + device.height() - m_viewportOrg.y};
}

int CDC::GetDeviceCaps(int index) const
{
    const QPaintDevice* device = m_pPainter ? m_pPainter->device() : nullptr;
    if (!device)
        return 0;
    return index == HORZRES ? device->width() : index == VERTRES ? device->height() : 0;
}
