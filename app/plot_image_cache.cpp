/*
 * Paints a picture in one of three ways: it copies the image if the key matches, draws directly if
 * the key differs from the last one drawn directly, and otherwise fills the image and copies it.
 * The two keys are kept apart, so a direct drawing of another picture leaves the image usable.
 */
#include "plot_image_cache.h"

#include <QPainter>

bool PlotImageKey::operator==(const PlotImageKey& other) const
{
    return size == other.size && pixelRatio == other.pixelRatio && x.from == other.x.from && x.to == other.x.to &&
           y.from == other.y.from && y.to == other.y.to && generation == other.generation && every == other.every &&
           title == other.title && font == other.font;
}

void PlotImageCache::Paint(QPainter& target, const PlotImageKey& key, const std::function<void(QPainter&)>& draw)
{
    if (!m_image.isNull() && key == m_key) {
        target.drawImage(QPointF(0, 0), m_image);
        return;
    }
    if (!m_hasPainted || !(key == m_painted)) {
        draw(target);
        m_painted = key;
        m_hasPainted = true;
        return;
    }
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
    painter.end();
    target.drawImage(QPointF(0, 0), m_image);
}

void PlotImageCache::Clear()
{
    m_image = {};
    // Makes the next Paint draw directly even for an unchanged key; the image is refilled on the
    // repeat after that.
    m_hasPainted = false;
}
