#include "pixel_columns.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The image of the last picture, transparent again, kept for the next one:
// a new image each time costs the zeroing of its pages by the system.
QImage& Spare()
{
    thread_local QImage spare;
    return spare;
}

// Columns that SetRow takes in one step.
#if defined(__SSE2__)
constexpr std::size_t kColumnsPerStep = 4;
#else
constexpr std::size_t kColumnsPerStep = 1;
#endif

// Sets the pixels of `row` whose column's run holds it.
void SetRow(QRgb* pixels, const std::int32_t* first, const std::int32_t* last, std::size_t columns, int row, QRgb pixel)
{
    std::size_t c = 0;
#if defined(__SSE2__)
    const __m128i rows = _mm_set1_epi32(row);
    const __m128i colour = _mm_set1_epi32(static_cast<int>(pixel));
    for (; c + 4 <= columns; c += 4) {
        const __m128i from = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + c));
        const __m128i to = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last + c));
        // Outside the run: first > row, or row > last.
        const __m128i outside = _mm_or_si128(_mm_cmpgt_epi32(from, rows), _mm_cmpgt_epi32(rows, to));
        auto* at = reinterpret_cast<__m128i*>(pixels + c);
        const __m128i before = _mm_loadu_si128(at);
        _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(outside, before), _mm_andnot_si128(outside, colour)));
    }
#endif
    for (; c < columns; ++c)
        if (first[c] <= row && row <= last[c])
            pixels[c] = pixel;
}

}  // namespace

PixelColumns::PixelColumns(const QPainter& painter, const QRectF& area)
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
    if (m_image.isNull())
        return;
    ClearSetRows();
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
        m_image.fill(Qt::transparent);
    }
    m_image.setDevicePixelRatio(m_ratio);
    return true;
}

void PixelColumns::SetRows()
{
    uchar* const bits = m_image.bits();
    const qsizetype stride = m_image.bytesPerLine();
    const auto columns = static_cast<std::size_t>(m_pixels.width());
    // Short runs (a trace of a few points per column) are set down their
    // columns, pixel by pixel: fewer steps than every column of every row.
    const auto rows = static_cast<std::size_t>(m_bottom - m_top + 1);
    if (m_runPixels * kColumnsPerStep < rows * columns * m_layers.size()) {
        for (const Layer& layer : m_layers)
            for (std::size_t c = 0; c < columns; ++c)
                for (int row = layer.first[c]; row <= layer.last[c]; ++row)
                    reinterpret_cast<QRgb*>(bits + row * stride)[c] = layer.pixel;
        return;
    }
    for (int row = m_top; row <= m_bottom; ++row) {
        auto* const pixels = reinterpret_cast<QRgb*>(bits + row * stride);
        for (const Layer& layer : m_layers)
            SetRow(pixels, layer.first.data(), layer.last.data(), columns, row, layer.pixel);
    }
}

void PixelColumns::ClearSetRows()
{
    for (int row = m_setTop; row <= m_setBottom; ++row)
        std::memset(m_image.scanLine(row), 0, static_cast<std::size_t>(m_image.bytesPerLine()));
    m_setTop = 0;
    m_setBottom = -1;
}

void PixelColumns::Flush(QPainter& painter)
{
    if (m_layers.empty())
        return;
    if (!Ready()) {
        m_usable = false;
        m_layers.clear();
        m_runPixels = 0;
        return;
    }
    // What the last flush drew must not be drawn again.
    ClearSetRows();
    SetRows();
    const QRect rows(0, m_top, m_pixels.width(), m_bottom - m_top + 1);
    painter.drawImage(
        QRectF(m_origin.x(), m_origin.y() + m_top / m_ratio, m_pixels.width() / m_ratio, rows.height() / m_ratio),
        m_image, rows);
    m_setTop = m_top;
    m_setBottom = m_bottom;
    m_layers.clear();
    m_runPixels = 0;
    m_top = 0;
    m_bottom = -1;
}
