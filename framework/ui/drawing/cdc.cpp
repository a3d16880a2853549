/*
 * Measures and draws text through a QPainter, in 64-bit coordinates relative to m_viewportOrg that
 * are narrowed to int only when drawing. TextOut uses GetClipBox to limit the text to the room
 * left on its line. Without a painter, text is measured with the application's font, nothing is
 * drawn and the device capabilities are 0.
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
    // Half of INT_MAX leaves room for the ascent that TextOut adds afterwards.
    return static_cast<int>(value < -kLimit ? -kLimit : value > kLimit ? kLimit : value);
}

}  // namespace

CDC::CDC() : m_screenFont(QApplication::font()) {}

CDC::CDC(QPainter* painter) : m_painter(painter) {}

CSize CDC::GetTextExtent(std::string_view text) const
{
    const QFontMetrics metrics = m_painter ? m_painter->fontMetrics() : QFontMetrics(m_screenFont);
    return {metrics.horizontalAdvance(ShownText(text)), metrics.height()};
}

void CDC::TextOut(std::int64_t x, std::int64_t y, std::string_view text)
{
    if (!m_painter)
        return;
    const QFontMetrics metrics = m_painter->fontMetrics();
    // The last argument is the room to the right of x: with the clip box ending at 800 and x at
    // 750, it is 50.
    const QString shown = VisibleText(text, metrics, GetClipBox().right - x);
    if (shown.isEmpty())
        return;
    m_charactersDrawn += static_cast<std::size_t>(shown.size());
    // `y` is the top of the line, while drawText takes the baseline, hence the ascent.
    m_painter->drawText(QPoint(ToDevice(x + m_viewportOrg.x), ToDevice(y + m_viewportOrg.y) + metrics.ascent()), shown);
}

int CDC::SetMapMode(int mapMode)
{
    const int previous = m_mapMode;
    m_mapMode = mapMode;
    return previous;
}

CRect64 CDC::GetClipBox() const
{
    // Stays a null rectangle without a painter, which gives a box of no width or height.
    QRect device;
    if (m_painter && m_painter->hasClipping()) {
        // Rounds outward, so that partly covered pixels count as inside.
        device = m_painter->clipBoundingRect().toAlignedRect();
    } else if (m_painter && m_painter->device()) {
        // A painter that scales (a page shown smaller, say) covers more
        // than the device's pixels.
        const QRect pixels(0, 0, m_painter->device()->width(), m_painter->device()->height());
        // The inverse maps pixels back to painter coordinates: at scale 0.5, 800 pixels cover 1600
        // units.
        device = m_painter->combinedTransform().inverted().mapRect(pixels);
    }
    // Right and bottom are exclusive, so they are left + width and top + height; QRect::right()
    // would be one less.
    return {device.left() - m_viewportOrg.x, device.top() - m_viewportOrg.y,
            device.left() + device.width() - m_viewportOrg.x, device.top() + device.height() - m_viewportOrg.y};
}

int CDC::GetDeviceCaps(int index) const
{
    const QPaintDevice* device = m_painter ? m_painter->device() : nullptr;
    if (!device)
        return 0;
    return index == HORZRES ? device->width() : index == VERTRES ? device->height() : 0;
}
