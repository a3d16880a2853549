#include "pixel_columns.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

PixelColumns::PixelColumns(const QPainter& painter, const QRectF& area, const QColor& color)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !painter.worldTransform().isIdentity() ||
        !painter.device() || area.isEmpty())
        return;
    m_ratio = painter.device()->devicePixelRatioF();
    m_origin = QPointF(std::floor(area.left() * m_ratio) / m_ratio, std::floor(area.top() * m_ratio) / m_ratio);
    const auto pixels = [this](double from, double to) { return static_cast<int>(std::ceil((to - from) * m_ratio)); };
    m_image = QImage(pixels(m_origin.x(), area.right()), pixels(m_origin.y(), area.bottom()),
                     QImage::Format_ARGB32_Premultiplied);
    if (m_image.isNull())
        return;
    m_image.setDevicePixelRatio(m_ratio);
    m_image.fill(Qt::transparent);
    m_pixel = color.rgb() | 0xff000000u;  // opaque, so premultiplied as it is
}

void PixelColumns::Add(double x, double top, double bottom)
{
    if (m_image.isNull())
        return;
    const auto column = static_cast<long>(std::floor((x - m_origin.x()) * m_ratio));
    if (column < 0 || column >= m_image.width())
        return;
    const long last = m_image.height() - 1;
    const long first = std::clamp(std::lround(std::floor((top - m_origin.y()) * m_ratio)), 0L, last);
    const long end = std::clamp(std::lround(std::floor((bottom - m_origin.y()) * m_ratio)), 0L, last);
    uchar* const bits = m_image.bits();
    const qsizetype stride = m_image.bytesPerLine();
    for (long row = first; row <= end; ++row)
        reinterpret_cast<QRgb*>(bits + row * stride)[column] = m_pixel;
}

void PixelColumns::DrawOn(QPainter& painter) const
{
    if (!m_image.isNull())
        painter.drawImage(m_origin, m_image);
}
