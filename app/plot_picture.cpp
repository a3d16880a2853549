#include "plot_picture.h"

#include "pixel_columns.h"

#include "plot/axis_ticks.h"
#include "plot/legend_text.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace {

// Room around the plot area, in text lines and in the width of a sample
// tick label.
constexpr const char* kLabelSample = "-00000.000";
constexpr double kMarkerSpacing = 6;  // pixels between points at least, to mark them
constexpr double kMarkerRadius = 2.5;
constexpr double kLegendInset = 8;
constexpr double kLegendSample = 22;

// Screen pixels to the painter's: a printed page has many more per inch.
double Scale(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    return device ? std::max(1.0, device->logicalDpiY() / 96.0) : 1.0;
}

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// Data to pixels for the plot area.
struct Mapping {
    QRectF plot;
    AxisSpan x;
    AxisSpan y;

    double X(double value) const { return plot.left() + (value - x.from) / x.Width() * plot.width(); }
    double Y(double value) const { return plot.bottom() - (value - y.from) / y.Width() * plot.height(); }
};

// A trace as the line a painter draws: a point per column with one point,
// two (the smallest and the largest y, the one nearer the line so far
// first) per column with more.
std::vector<PlotPoint> LineOf(const std::vector<ColumnSpan>& spans, const Mapping& map)
{
    std::vector<PlotPoint> points;
    points.reserve(spans.size() * 2);
    for (const ColumnSpan& span : spans) {
        const double x = map.X(span.x);
        const double low = map.Y(span.minY);
        const double high = map.Y(span.maxY);
        if (span.count == 1 || low == high) {
            points.push_back({x, low});
            continue;
        }
        const bool lowFirst = points.empty() || std::abs(points.back().y - low) <= std::abs(points.back().y - high);
        points.push_back({x, lowFirst ? low : high});
        points.push_back({x, lowFirst ? high : low});
    }
    return points;
}

// A trace's pen: one pixel of the screen wide whatever the device, so that
// the painter draws it by its quick path for thin lines.
QPen TracePen(const char* color, double scale)
{
    QPen pen(QColor(color), scale);
    pen.setCosmetic(true);
    return pen;
}

// Draws the line through `points` in short pieces: a wide pen's stroke of
// one long zigzag (two points per column of a huge trace) is filled as one
// self-crossing outline, which costs far more than the pieces together.
void DrawLine(QPainter& painter, const std::vector<PlotPoint>& points)
{
    constexpr std::size_t kPiece = 32;
    QPolygonF piece;
    for (std::size_t first = 0; first + 1 < points.size() || (first == 0 && points.size() == 1); first += kPiece) {
        piece.clear();
        const std::size_t end = std::min(points.size(), first + kPiece + 1);
        for (std::size_t i = first; i < end; ++i)
            piece.append({points[i].x, points[i].y});
        painter.drawPolyline(piece);
    }
}

// Draws a dense trace (columns of many points) as its envelope: one
// vertical stroke per column from its smallest to its largest y, stretched
// to meet the stroke of the column before, and a line across any gap of
// empty columns. Vertical strokes are the quickest lines, and set as
// pixels (PixelColumns) on a window quicker still; the zigzag through the
// same points draws the same pixels far slower.
void DrawEnvelope(QPainter& painter, const std::vector<ColumnSpan>& spans, const Mapping& map, PixelColumns& columns)
{
    const QColor color = painter.pen().color();
    QVector<QLineF> lines;
    lines.reserve(static_cast<qsizetype>(spans.size()) + 16);
    const ColumnSpan* before = nullptr;
    double beforeLow = 0;  // pixels: the larger y is the lower point
    double beforeHigh = 0;
    double beforeX = 0;
    for (const ColumnSpan& span : spans) {
        const double x = map.X(span.x);
        double low = map.Y(span.minY);
        double high = map.Y(span.maxY);
        const double ownLow = low;
        const double ownHigh = high;
        if (before && span.column == before->column + 1) {
            low = std::max(low, beforeHigh);
            high = std::min(high, beforeLow);
        } else if (before) {
            const double from = std::clamp((ownLow + ownHigh) / 2, beforeHigh, beforeLow);
            const double to = std::clamp(from, ownHigh, ownLow);
            lines.append(QLineF(beforeX, from, x, to));
        }
        if (columns.Usable())
            columns.Add(x, high, low, color);
        else
            lines.append(QLineF(x, high, x, low));
        before = &span;
        beforeLow = ownLow;
        beforeHigh = ownHigh;
        beforeX = x;
    }
    painter.drawLines(lines);
}

void DrawTicks(QPainter& painter, const Mapping& map, const QFontMetricsF& metrics, double scale)
{
    const QRectF& plot = map.plot;
    const double tick = 4 * scale;
    const double labelWidth = metrics.horizontalAdvance(kLabelSample);
    const int wantedX = std::max(2, static_cast<int>(plot.width() / (labelWidth * 1.6)));
    const int wantedY = std::max(2, static_cast<int>(plot.height() / (metrics.height() * 2.5)));
    for (const AxisTick& t : RoundTicks(std::min(map.x.from, map.x.to), std::max(map.x.from, map.x.to), wantedX)) {
        const double x = map.X(t.value);
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + tick));
        const QString label = Text(t.label);
        const double width = metrics.horizontalAdvance(label);
        painter.drawText(QPointF(x - width / 2, plot.bottom() + tick + metrics.ascent()), label);
    }
    for (const AxisTick& t : RoundTicks(std::min(map.y.from, map.y.to), std::max(map.y.from, map.y.to), wantedY)) {
        const double y = map.Y(t.value);
        painter.drawLine(QPointF(plot.left() - tick, y), QPointF(plot.left(), y));
        const QString label = Text(t.label);
        const double width = metrics.horizontalAdvance(label);
        painter.drawText(QPointF(plot.left() - tick - 2 * scale - width, y + metrics.ascent() / 2 - 1), label);
    }
}

void DrawLabels(QPainter& painter, const QRectF& area, const Mapping& map, const QFontMetricsF& metrics,
                const PlotSeries& series, const std::string& title)
{
    const QRectF& plot = map.plot;
    const QString xLabel = Text(series.XLabel());
    painter.drawText(
        QPointF(plot.center().x() - metrics.horizontalAdvance(xLabel) / 2, area.bottom() - metrics.descent() - 2),
        xLabel);
    const QString yLabel = Text(series.YLabel());
    painter.save();
    painter.translate(area.left() + metrics.ascent() + 2, plot.center().y() + metrics.horizontalAdvance(yLabel) / 2);
    painter.rotate(-90);
    painter.drawText(QPointF(0, 0), yLabel);
    painter.restore();
    const QString heading = Text(title);
    QFont bold = painter.font();
    bold.setBold(true);
    painter.save();
    painter.setFont(bold);
    painter.drawText(QPointF(plot.center().x() - QFontMetricsF(bold).horizontalAdvance(heading) / 2,
                             area.top() + metrics.ascent() + 2),
                     heading);
    painter.restore();
}

struct LegendRow {
    QString text;
    QColor color;
    bool marker;
};

PlotBox DrawLegend(QPainter& painter, const QRectF& plot, const QFontMetricsF& metrics, double scale,
                   const std::vector<LegendRow>& rows, const std::vector<const std::vector<PlotPoint>*>& drawn)
{
    double widest = 0;
    for (const LegendRow& row : rows)
        widest = std::max(widest, metrics.horizontalAdvance(row.text));
    const double inset = kLegendInset * scale / 2;
    const double width = inset * 3 + kLegendSample * scale + widest;
    const double height = inset * 2 + metrics.height() * static_cast<double>(rows.size());
    const PlotPoint at =
        PlaceLegend({plot.left(), plot.top(), plot.right(), plot.bottom()}, width, height, drawn, kLegendInset * scale);
    // A legend larger than the plot is cut to it.
    const PlotBox box {at.x, at.y, std::min(at.x + width, plot.right()), std::min(at.y + height, plot.bottom())};
    painter.save();
    painter.setPen(QPen(QColor("#808080"), scale));
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRect(QRectF(box.left, box.top, box.right - box.left, box.bottom - box.top));
    double y = box.top + inset + metrics.height() / 2;
    for (const LegendRow& row : rows) {
        const double sampleLeft = box.left + inset;
        painter.setPen(QPen(row.color, 1.5 * scale));
        painter.drawLine(QPointF(sampleLeft, y), QPointF(sampleLeft + kLegendSample * scale, y));
        if (row.marker) {
            painter.setBrush(row.color);
            painter.drawEllipse(QPointF(sampleLeft + kLegendSample * scale / 2, y), kMarkerRadius * scale,
                                kMarkerRadius * scale);
        }
        painter.setPen(Qt::black);
        painter.drawText(QPointF(sampleLeft + kLegendSample * scale + inset, y + metrics.ascent() / 2 - 1), row.text);
        y += metrics.height();
    }
    painter.restore();
    return box;
}

}  // namespace

bool PlotTraces::YExtent(double& minY, double& maxY) const
{
    if (all.empty())
        return false;
    minY = all.front().minY;
    maxY = all.front().maxY;
    for (const ColumnSpan& span : all) {
        minY = std::min(minY, span.minY);
        maxY = std::max(maxY, span.maxY);
    }
    return true;
}

QRectF PlotPicture::PlotArea(const QRectF& area, const QFontMetricsF& metrics)
{
    const double line = metrics.height();
    const double left = area.left() + line * 1.5 + metrics.horizontalAdvance(kLabelSample);
    const double top = area.top() + line * 1.6;
    const double right = area.right() - line * 1.2;
    const double bottom = area.bottom() - line * 2.6;
    return QRectF(QPointF(left, top), QPointF(std::max(right, left + 1), std::max(bottom, top + 1)));
}

PlotTraces PlotPicture::Trace(const PlotSeries& series, const AxisSpan& x, int columns,
                              const std::function<void()>& meanwhile)
{
    PlotTraces traces;
    traces.x = x;
    traces.columns = columns;
    traces.every = series.Kept().Stride();
    std::vector<std::vector<ColumnSpan>> both =
        PointSummary::TraceTogether({&series.All(), &series.Kept()}, x.from, x.to, columns, &series.Pool(), meanwhile);
    traces.all = std::move(both[0]);
    traces.kept = std::move(both[1]);
    return traces;
}

PlotDrawn PlotPicture::Draw(QPainter& painter, const QRectF& area, const PlotSeries& series, const AxisSpan& x,
                            const AxisSpan& y, const PlotTraces& traces, const LossResult* loss,
                            const std::string& title)
{
    const double scale = Scale(painter);
    const QFontMetricsF metrics(painter.font(), painter.device());
    PlotDrawn drawn;
    drawn.plot = PlotArea(area, metrics);
    const Mapping map {drawn.plot, x, y};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::black, scale));
    painter.setBrush(Qt::NoBrush);
    // The traces go onto white, and over the frame.
    painter.fillRect(drawn.plot, Qt::white);
    painter.drawRect(drawn.plot);
    DrawTicks(painter, map, metrics, scale);
    DrawLabels(painter, area, map, metrics, series, title);

    const std::vector<PlotPoint> all = LineOf(traces.all, map);
    const std::vector<PlotPoint> kept = LineOf(traces.kept, map);
    const bool single =
        std::all_of(traces.kept.begin(), traces.kept.end(), [](const ColumnSpan& s) { return s.count == 1; });
    drawn.marked = single && !traces.kept.empty() &&
                   drawn.plot.width() / static_cast<double>(traces.kept.size()) >= kMarkerSpacing * scale;
    painter.save();
    painter.setClipRect(drawn.plot);
    // A dense trace (columns of many points) is an envelope of vertical
    // strokes: drawn without smoothing, it costs what a sparse one costs.
    const auto dense = [](const std::vector<ColumnSpan>& spans) {
        return std::any_of(spans.begin(), spans.end(), [](const ColumnSpan& s) { return s.count > 1; });
    };
    // Dense traces on a window share one image of pixel columns, drawn
    // before any line that must lie over them.
    PixelColumns columns(painter, drawn.plot, Qt::white);
    const auto draw = [&](const std::vector<ColumnSpan>& spans, const std::vector<PlotPoint>& line, const char* color) {
        painter.setPen(TracePen(color, scale));
        painter.setRenderHint(QPainter::Antialiasing, !dense(spans));
        if (dense(spans)) {
            DrawEnvelope(painter, spans, map, columns);
        } else {
            columns.Flush(painter);
            DrawLine(painter, line);
        }
    };
    draw(traces.all, all, kAllColor);
    draw(traces.kept, kept, kKeptColor);
    columns.Flush(painter);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // What the legend should cover least: both traces and the markers,
    // each marker as the outline of its square.
    std::vector<std::vector<PlotPoint>> markers;
    if (drawn.marked) {
        painter.setBrush(QColor(kKeptColor));
        const double r = kMarkerRadius * scale;
        for (const PlotPoint& point : kept) {
            painter.drawEllipse(QPointF(point.x, point.y), r, r);
            markers.push_back({{point.x - r, point.y - r},
                               {point.x + r, point.y - r},
                               {point.x + r, point.y + r},
                               {point.x - r, point.y + r},
                               {point.x - r, point.y - r}});
        }
        drawn.keptPoints = kept;
    }
    const ThinningLoss* largest = loss ? loss->For(static_cast<int>(series.Kept().Stride())) : nullptr;
    if (largest && largest->compared > 0 && largest->largest > 0) {
        const QPointF at(map.X(largest->largestAtX), map.Y(largest->largestAtY));
        painter.setPen(QPen(QColor(kMarkColor), 1.5 * scale));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(at, 6 * scale, 6 * scale);
        painter.drawLine(QPointF(at.x(), drawn.plot.top()), QPointF(at.x(), at.y() - 6 * scale));
    }
    painter.restore();

    std::vector<LegendRow> rows {
        {Text(AllPointsText(series.All().Points())), QColor(kAllColor), false},
        {Text(KeptPointsText(static_cast<int>(series.Kept().Stride()), series.Kept().Points())), QColor(kKeptColor),
         drawn.marked},
    };
    if (largest && largest->compared > 0 && largest->largest > 0)
        rows.push_back({QStringLiteral("largest difference"), QColor(kMarkColor), false});
    std::vector<const std::vector<PlotPoint>*> covered {&all, &kept};
    for (const std::vector<PlotPoint>& marker : markers)
        covered.push_back(&marker);
    drawn.legend = DrawLegend(painter, drawn.plot, metrics, scale, rows, covered);
    painter.restore();
    return drawn;
}

void PlotPicture::DrawEmpty(QPainter& painter, const QRectF& area, const std::string& reason)
{
    painter.save();
    painter.setPen(Qt::black);
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, Text(reason));
    painter.restore();
}
