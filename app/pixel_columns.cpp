#include "pixel_columns.h"

#include "pixel_rows.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The image of the last picture, kept for the next one: a new image each
// time costs the zeroing of its pages by the system.
QImage& Spare()
{
    thread_local QImage spare;
    return spare;
}

// Columns that a row is set in a step, at the least.
#if defined(__SSE2__)
constexpr std::size_t kColumnsPerStep = 4;
#else
constexpr std::size_t kColumnsPerStep = 1;
#endif

}  // namespace

PixelColumns::PixelColumns(const QPainter& painter, const QRectF& area, const QColor& background)
    : m_background(background.rgb() | 0xff000000u)
{
    const QPaintEngine* engine = painter.paintEngine();
    m_usable = engine && engine->type() == QPaintEngine::Raster && painter.worldTransform().isIdentity() &&
               painter.device() && !area.isEmpty();
    if (!m_usable)
        return;
    m_ratio = painter.device()->devicePixelRatioF();
    m_origin = QPointF(std::floor(area.left() * m_ratio) / m_ratio, std::floor(area.top() * m_ratio) / m_ratio);
    const auto pixels = [this](double from, double to) { return static_cast<int>(std::ceil((to - from) * m_ratio)); };
    m_pixels = QSize(pixels(m_origin.x(), area.right()), pixels(m_origin.y(), area.bottom()));
}

PixelColumns::~PixelColumns()
{
    if (!m_image.isNull())
        Spare() = std::move(m_image);
}

PixelColumns::Layer& PixelColumns::LayerFor(QRgb pixel, int column)
{
    if (m_layers.empty() || m_layers.back().pixel != pixel ||
        m_layers.back().first[static_cast<std::size_t>(column)] != INT32_MAX) {
        const auto columns = static_cast<std::size_t>(m_pixels.width());
        m_layers.push_back(
            {pixel, std::vector<std::int32_t>(columns, INT32_MAX), std::vector<std::int32_t>(columns, -1)});
    }
    return m_layers.back();
}

void PixelColumns::Add(double x, double top, double bottom, const QColor& color)
{
    if (!m_usable)
        return;
    const auto column = static_cast<long>(std::floor((x - m_origin.x()) * m_ratio));
    if (column < 0 || column >= m_pixels.width())
        return;
    const long last = m_pixels.height() - 1;
    const auto first = static_cast<int>(std::clamp(std::lround(std::floor((top - m_origin.y()) * m_ratio)), 0L, last));
    const auto end = static_cast<int>(std::clamp(std::lround(std::floor((bottom - m_origin.y()) * m_ratio)), 0L, last));
    const QRgb pixel = color.rgb() | 0xff000000u;  // opaque, so premultiplied as it is
    Layer& layer = LayerFor(pixel, static_cast<int>(column));
    layer.first[static_cast<std::size_t>(column)] = first;
    layer.last[static_cast<std::size_t>(column)] = end;
    m_runPixels += static_cast<std::size_t>(end - first + 1);
    m_top = m_bottom < m_top ? first : std::min(m_top, first);
    m_bottom = std::max(m_bottom, end);
}

bool PixelColumns::Ready()
{
    if (!m_image.isNull())
        return true;
    m_image = std::move(Spare());
    if (m_image.size() != m_pixels || m_image.format() != QImage::Format_ARGB32_Premultiplied) {
        m_image = QImage(m_pixels, QImage::Format_ARGB32_Premultiplied);
        if (m_image.isNull())
            return false;
    }
    m_image.setDevicePixelRatio(m_ratio);
    return true;
}

void PixelColumns::SetRows()
{
    uchar* const bits = m_image.bits();
    const qsizetype stride = m_image.bytesPerLine();
    const auto columns = static_cast<std::size_t>(m_pixels.width());
    const auto line = [&](int row) { return reinterpret_cast<QRgb*>(bits + row * stride); };
    // The background of a row: transparent on the area's edge.
    const auto ground = [&](int row) { return row == 0 || row == m_pixels.height() - 1 ? 0 : m_background; };
    std::vector<RowRuns> layers;
    for (const Layer& layer : m_layers)
        layers.push_back({layer.first.data(), layer.last.data(), layer.pixel});
    // Short runs (a trace of a few points per column) are set down their
    // columns, pixel by pixel, over the rows filled with the background:
    // fewer steps than every column of every row.
    const auto rows = static_cast<std::size_t>(m_bottom - m_top + 1);
    if (m_runPixels * kColumnsPerStep < rows * columns * m_layers.size()) {
        for (int row = m_top; row <= m_bottom; ++row)
            std::fill_n(line(row), columns, ground(row));
        for (const Layer& layer : m_layers)
            for (std::size_t c = 0; c < columns; ++c)
                for (int row = layer.first[c]; row <= layer.last[c]; ++row)
                    line(row)[c] = layer.pixel;
    } else {
        const SetRowFunction setRow = RowSetter();
        for (int row = m_top; row <= m_bottom; ++row)
            setRow(line(row), layers.data(), layers.size(), columns, row, ground(row));
    }
    // The edge columns: transparent too where no run holds them.
    for (int row = m_top; row <= m_bottom; ++row)
        for (const std::size_t c : {std::size_t {0}, columns - 1})
            line(row)[c] = RunPixel(layers.data(), layers.size(), c, row, 0);
}

void PixelColumns::FillRuns(QPainter& painter) const
{
    for (const Layer& layer : m_layers)
        for (std::size_t c = 0; c < layer.first.size(); ++c)
            if (layer.first[c] <= layer.last[c])
                painter.fillRect(
                    QRectF(m_origin.x() + static_cast<double>(c) / m_ratio, m_origin.y() + layer.first[c] / m_ratio,
                           1 / m_ratio, (layer.last[c] - layer.first[c] + 1) / m_ratio),
                    QColor(layer.pixel));
}

void PixelColumns::Flush(QPainter& painter)
{
    if (m_layers.empty())
        return;
    // What lies over the runs from now on may not be background.
    m_usable = false;
    if (!Ready()) {
        FillRuns(painter);
        m_layers.clear();
        return;
    }
    SetRows();
    m_layers.clear();
    const QRect rows(0, m_top, m_pixels.width(), m_bottom - m_top + 1);
    painter.drawImage(
        QRectF(m_origin.x(), m_origin.y() + m_top / m_ratio, m_pixels.width() / m_ratio, rows.height() / m_ratio),
        m_image, rows);
}
