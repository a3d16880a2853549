#include "pixel_columns.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

PixelColumns::PixelColumns(const QPainter& painter, const QRectF& area) : m_area(area)
{
    const QPaintEngine* engine = painter.paintEngine();
    m_usable = engine && engine->type() == QPaintEngine::Raster && painter.worldTransform().isIdentity() &&
               painter.device() && !area.isEmpty();
    if (m_usable)
        m_ratio = painter.device()->devicePixelRatioF();
}

void PixelColumns::Add(double x, double top, double bottom, const QColor& color)
{
    if (!m_usable)
        return;
    if (m_image.isNull()) {
        m_origin = QPointF(std::floor(m_area.left() * m_ratio) / m_ratio, std::floor(m_area.top() * m_ratio) / m_ratio);
        const auto pixels = [this](double from, double to) {
            return static_cast<int>(std::ceil((to - from) * m_ratio));
        };
        m_image = QImage(pixels(m_origin.x(), m_area.right()), pixels(m_origin.y(), m_area.bottom()),
                         QImage::Format_ARGB32_Premultiplied);
        if (m_image.isNull()) {
            m_usable = false;
            return;
        }
        m_image.setDevicePixelRatio(m_ratio);
        m_image.fill(Qt::transparent);
    } else if (m_drawn && !m_pending) {
        m_image.fill(Qt::transparent);  // what was drawn must not be drawn again
        m_drawn = false;
    }
    m_pending = true;
    const auto column = static_cast<long>(std::floor((x - m_origin.x()) * m_ratio));
    if (column < 0 || column >= m_image.width())
        return;
    const long last = m_image.height() - 1;
    const long first = std::clamp(std::lround(std::floor((top - m_origin.y()) * m_ratio)), 0L, last);
    const long end = std::clamp(std::lround(std::floor((bottom - m_origin.y()) * m_ratio)), 0L, last);
    const QRgb pixel = color.rgb() | 0xff000000u;  // opaque, so premultiplied as it is
    uchar* const bits = m_image.bits();
    const qsizetype stride = m_image.bytesPerLine();
    for (long row = first; row <= end; ++row)
        reinterpret_cast<QRgb*>(bits + row * stride)[column] = pixel;
}

void PixelColumns::Flush(QPainter& painter)
{
    if (!m_pending)
        return;
    painter.drawImage(m_origin, m_image);
    m_pending = false;
    m_drawn = true;
}
