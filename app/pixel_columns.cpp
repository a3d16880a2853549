#include "pixel_columns.h"

#include "pixel_rows.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>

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

// The device pixels a painter's fill of `rect` (device coordinates) covers:
// those whose centres lie within it.
QRect FilledPixels(const QRectF& rect)
{
    const auto edge = [](double at) { return static_cast<int>(std::ceil(at - 0.5)); };
    return QRect(QPoint(edge(rect.left()), edge(rect.top())), QPoint(edge(rect.right()) - 1, edge(rect.bottom()) - 1));
}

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
    TargetDevice(painter);
}

void PixelColumns::TargetDevice(const QPainter& painter)
{
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return;
    // Logical to device pixels: the pixel ratio and an offset (a widget's
    // place in its window's backing store) only.
    const QTransform toDevice = painter.deviceTransform();
    const QPointF origin = toDevice.map(m_origin);
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() != m_ratio || toDevice.m22() != m_ratio ||
        origin.x() != std::round(origin.x()) || origin.y() != std::round(origin.y()))
        return;
    m_targetOrigin = QPoint(static_cast<int>(origin.x()), static_cast<int>(origin.y()));
    QRect bounds = QRect(m_targetOrigin, m_pixels) & image->rect();
    if (painter.hasClipping()) {
        if (painter.clipRegion().rectCount() > 1)
            return;
        bounds &= FilledPixels(toDevice.mapRect(painter.clipBoundingRect()));
    }
    QRegion allowed(bounds);
    if (const QRegion painted = engine->systemClip(); !painted.isEmpty())
        allowed &= painted;
    m_targetClip.assign(allowed.begin(), allowed.end());
    m_target = image;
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

void PixelColumns::SetIntoTarget() const
{
    // The painter writes into these very pixels: not a copy of the image.
    uchar* const bits = const_cast<uchar*>(m_target->constBits());
    const qsizetype stride = m_target->bytesPerLine();
    const QPoint& at = m_targetOrigin;
    const auto line = [&](int row) { return reinterpret_cast<QRgb*>(bits + static_cast<qsizetype>(row) * stride); };
    // Long runs are set row by row, several columns a step; short ones
    // down their columns, which sets only their own pixels.
    const auto rows = static_cast<std::size_t>(m_bottom - m_top + 1);
    const auto columns = static_cast<std::size_t>(m_pixels.width());
    if (m_runPixels * kColumnsPerStep < rows * columns * m_layers.size()) {
        for (const Layer& layer : m_layers)
            for (const QRect& clip : m_targetClip)
                for (int x = clip.left(); x <= clip.right(); ++x) {
                    const auto c = static_cast<std::size_t>(x - at.x());
                    if (layer.first[c] > layer.last[c])
                        continue;
                    const int last = std::min(layer.last[c] + at.y(), clip.bottom());
                    for (int row = std::max(layer.first[c] + at.y(), clip.top()); row <= last; ++row)
                        line(row)[x] = layer.pixel;
                }
        return;
    }
    const SetRunsOverRowFunction setRow = RunsOverRowSetter();
    for (const QRect& clip : m_targetClip) {
        const auto from = static_cast<std::size_t>(clip.left() - at.x());
        std::vector<RowRuns> layers;
        for (const Layer& layer : m_layers)
            layers.push_back({layer.first.data() + from, layer.last.data() + from, layer.pixel});
        const int last = std::min(m_bottom + at.y(), clip.bottom());
        for (int row = std::max(m_top + at.y(), clip.top()); row <= last; ++row)
            setRow(line(row) + clip.left(), layers.data(), layers.size(), static_cast<std::size_t>(clip.width()),
                   row - at.y());
    }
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
    if (m_target) {
        SetIntoTarget();
        m_layers.clear();
        return;
    }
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
