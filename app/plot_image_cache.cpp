#include "plot_image_cache.h"

#include <QPainter>

bool PlotImageKey::operator==(const PlotImageKey& other) const
{
    return size == other.size && pixelRatio == other.pixelRatio && x.from == other.x.from && x.to == other.x.to &&
           y.from == other.y.from && y.to == other.y.to && generation == other.generation && every == other.every &&
           title == other.title && font == other.font;
}

const QImage& PlotImageCache::Picture(const PlotImageKey& key, const std::function<void(QPainter&)>& draw)
{
    if (!m_image.isNull() && key == m_key)
        return m_image;
    const QSize pixels(static_cast<int>(key.size.width() * key.pixelRatio),
                       static_cast<int>(key.size.height() * key.pixelRatio));
    if (m_image.size() != pixels || m_image.devicePixelRatio() != key.pixelRatio) {
        m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_image.setDevicePixelRatio(key.pixelRatio);
    }
    m_key = key;
    QPainter painter(&m_image);
    painter.setFont(key.font);
    draw(painter);
    return m_image;
}
