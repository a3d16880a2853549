/*
 * Paints a laid-out figure with QPainter into an image in memory and answers it encoded as PNG.
 * The Figure brings its coordinates ready in pixels, so the helpers only draw and place text. They
 * work in layers: grid, ticks, frame and labels first, then the curves clipped to the frame, then
 * the legend on top. All share one painter, and pen, brush and font stay as the last helper left
 * them unless saved and restored, so code that depends on one sets it first.
 */
#include "png_image.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtGlobal>

#include <cstdio>
#include <memory>

namespace {

constexpr const char* kGridColor = "#e4e4e4";
constexpr const char* kFontFamily = "DejaVu Sans";

// Qt's own notes (such as a missing XDG_RUNTIME_DIR) would only clutter a
// command-line tool's messages; failures still show.
void PassOnFailures(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Warnings are dropped along with debug and info messages; only critical and fatal ones reach
    // standard error.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

void EnsureApplication()
{
    // Qt allows one application object per process, so one that exists already, from an earlier
    // call or from the host program, is used as it is.
    if (QGuiApplication::instance())
        return;
    // This has to come before the application is constructed, because that is when Qt reads the
    // variable to pick its platform. A variable set to an empty value counts as unset.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(PassOnFailures);
    // QGuiApplication takes argc by reference and needs argc and argv for as long as it lives, so
    // they are static like the application itself and not locals of this call.
    static int argc = 1;
    static char name[] = "spectrel-plot";
    static char* argv[] = {name, nullptr};
    static const std::unique_ptr<QGuiApplication> application = std::make_unique<QGuiApplication>(argc, argv);
}

QFont Font(double pixels, bool bold = false)
{
    QFont font(kFontFamily);
    // Qt takes whole pixels here, so a fractional size is cut, not rounded: 10.8 gives a 10 pixel
    // font.
    font.setPixelSize(static_cast<int>(pixels));
    font.setBold(bold);
    return font;
}

QString Text(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Draws `text` with its anchor point at (x, y): left, centre or right of
// the text by `align`, y being the baseline.
void Label(QPainter& painter, double x, double y, const std::string& text, Qt::Alignment align)
{
    const QString shown = Text(text);
    // The width is measured in the painter's current font, so callers must set the font before
    // calling. With x = 100 and a text 40 wide, the text starts at 100 for left, 60 for right and
    // 80 for centre.
    const double width = QFontMetricsF(painter.font()).horizontalAdvance(shown);
    const double left = align == Qt::AlignLeft ? x : align == Qt::AlignRight ? x - width : x - width / 2;
    painter.drawText(QPointF(left, y), shown);
}

void PaintAxes(QPainter& painter, const Figure& f)
{
    painter.setFont(Font(kFontSize));
    for (const PlacedTick& tick : f.xTicks) {
        painter.setPen(QColor(kGridColor));
        painter.drawLine(QPointF(tick.at, f.top), QPointF(tick.at, f.bottom));
        painter.setPen(Qt::black);
        painter.drawLine(QPointF(tick.at, f.bottom), QPointF(tick.at, f.bottom + 5));
        Label(painter, tick.at, f.bottom + 5 + kFontSize, tick.label, Qt::AlignHCenter);
    }
    for (const PlacedTick& tick : f.yTicks) {
        painter.setPen(QColor(kGridColor));
        painter.drawLine(QPointF(f.left, tick.at), QPointF(f.right, tick.at));
        painter.setPen(Qt::black);
        painter.drawLine(QPointF(f.left - 5, tick.at), QPointF(f.left, tick.at));
        // The baseline sits a third of the font size below the tick, which brings the middle of
        // the digits about level with it.
        Label(painter, f.left - 8, tick.at + kFontSize / 3, tick.label, Qt::AlignRight);
    }
    // The frame follows the grid so that it covers grid lines that fall on its edges.
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(f.left, f.top, f.right - f.left, f.bottom - f.top));
    const double middleX = (f.left + f.right) / 2;
    const double middleY = (f.top + f.bottom) / 2;
    Label(painter, middleX, f.bottom + 5 + 2.6 * kFontSize, f.xLabel, Qt::AlignHCenter);
    // The origin moves to the label's place before the turn, so the text is drawn at (0, 0) and
    // reads upwards. Without the restore the title below would be turned as well.
    painter.save();
    painter.translate(18, middleY);
    painter.rotate(-90);
    Label(painter, 0, 0, f.yLabel, Qt::AlignHCenter);
    painter.restore();
    if (!f.title.empty()) {
        painter.setFont(Font(kTitleFontSize, true));
        Label(painter, middleX, f.top - 14, f.title, Qt::AlignHCenter);
    }
}

// Leaves the painter without a pen and with a filled brush, so whoever strokes a line or writes
// text next must set the pen again.
void PaintDot(QPainter& painter, double x, double y, const QColor& color, double radius = kMarkerRadius)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(x, y), radius, radius);
}

void PaintLine(QPainter& painter, const Figure& f, const FigureLine& line)
{
    const QColor color(line.color);
    painter.save();
    // Points outside the axis range would otherwise be drawn across the tick labels and margins.
    // The restore at the end lifts the clip again for the legend.
    painter.setClipRect(QRectF(f.left, f.top, f.right - f.left, f.bottom - f.top));
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(line.points.size()));
    for (const FigurePoint& point : line.points)
        polygon << QPointF(point.x, point.y);
    painter.setPen(QPen(color, line.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(polygon);
    if (line.markers)
        for (const FigurePoint& point : line.points)
            PaintDot(painter, point.x, point.y, color);
    painter.restore();
}

void PaintLegend(QPainter& painter, const Figure& f)
{
    const double scale = f.legendScale;
    painter.setPen(QColor("#999999"));
    // An alpha of 217 out of 255 is about 85 percent opaque, so curves under the legend still show
    // faintly.
    painter.setBrush(QColor(255, 255, 255, 217));
    painter.drawRect(QRectF(f.legendLeft, f.legendTop, f.legendWidth, f.legendHeight));
    painter.setFont(Font(kFontSize * scale));
    // rowY is the middle of a row, not its top: the sample line runs along it, and the text
    // baseline is set from it.
    double rowY = f.legendTop + (kLegendInset + kLegendRow / 2) * scale;
    for (const FigureLine& line : f.lines) {
        const QColor color(line.color);
        const double sampleLeft = f.legendLeft + kLegendInset * scale;
        painter.setPen(QPen(color, (line.width + 1) * scale));
        painter.drawLine(QPointF(sampleLeft, rowY), QPointF(sampleLeft + kLegendSample * scale, rowY));
        if (line.markers)
            PaintDot(painter, sampleLeft + kLegendSample * scale / 2, rowY, color, kMarkerRadius * scale);
        painter.setPen(Qt::black);
        Label(painter, sampleLeft + (kLegendSample + kLegendGap) * scale, rowY + kFontSize * scale / 3,
              f.shortLegend ? line.shortLegend : line.legend, Qt::AlignLeft);
        rowY += kLegendRow * scale;
    }
}

}  // namespace

std::string PngImage(const Figure& figure)
{
    EnsureApplication();
    QImage image(figure.width, figure.height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is encoded.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        PaintAxes(painter, figure);
        for (const FigureLine& line : figure.lines)
            PaintLine(painter, figure, line);
        PaintLegend(painter, figure);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    // PNG data contains zero bytes, so the length is passed along and not left to a terminator.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
