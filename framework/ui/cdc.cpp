/*
 * Draws and measures text through a QPainter it is given, or only measures with the application
 * font when it has none. Callers pass 64-bit logical coordinates; the viewport origin is added on
 * the way to the device and subtracted again for the clip box.
 */
#include "cdc.h"

#include "text_codec.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <climits>

namespace {

// Clamping to half of INT_MAX also leaves room for TextOut to add the font's ascent afterwards
// without overflowing int.
int ToDevice(std::int64_t value)
{
    // Anything this far outside is clipped anyway.
    constexpr std::int64_t kLimit = INT_MAX / 2;
    return static_cast<int>(value < -kLimit ? -kLimit : value > kLimit ? kLimit : value);
}

}  // namespace

CDC::CDC() : m_screenFont(QApplication::font()) {}

CDC::CDC(QPainter* painter) : m_pPainter(painter) {}

CSize CDC::GetTextExtent(std::string_view text) const
{
    const QFontMetrics metrics = m_pPainter ? m_pPainter->fontMetrics() : QFontMetrics(m_screenFont);
    return {metrics.horizontalAdvance(DecodeText(text)), metrics.height()};
}

void CDC::TextOut(std::int64_t x, std::int64_t y, std::string_view text)
{
    if (!m_pPainter)
        return;
    const int ascent = m_pPainter->fontMetrics().ascent();
    // Qt draws from the baseline while y is the top of the text, hence the added ascent.
    m_pPainter->drawText(QPoint(ToDevice(x + m_viewportOrg.x), ToDevice(y + m_viewportOrg.y) + ascent),
                         DecodeText(text));
}

int CDC::SetMapMode(int mapMode)
{
    const int previous = m_nMapMode;
    m_nMapMode = mapMode;
    return previous;
}

CRect64 CDC::GetClipBox() const
{
    // Stays empty without a painter, so the result then has no width or height.
    QRect device;
    if (m_pPainter && m_pPainter->hasClipping())
        device = m_pPainter->clipBoundingRect().toAlignedRect();
    else if (m_pPainter && m_pPainter->device())
        device = QRect(0, 0, m_pPainter->device()->width(), m_pPainter->device()->height());
    return {device.left() - m_viewportOrg.x, device.top() - m_viewportOrg.y,
            device.left() + device.width() - m_viewportOrg.x, device.top() + device.height() - m_viewportOrg.y};
}
