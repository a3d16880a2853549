/*
 * Lays out, paints and hit-tests a bar chart without keeping any state. Bars fixes the rectangle
 * that both Draw and EveryAt divide into LossScan::kMostEvery equal slots, so a click lands on the
 * bar that was painted there. Draw works in layers, later ones over earlier: caption and base
 * line, the mark of the current N, the labels, then the bars if there is a result.
 */
#include "loss_chart.h"

#include "plot_picture.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTickedEvery[] = {1, 8, 16, 32, 48, 64};

}  // namespace

QRectF LossChart::Bars(const QRectF& area)
{
    // Measured with the default font, not a painter's, because EveryAt has no painter and must get
    // the same rectangle as Draw.
    const QFontMetricsF metrics((QFont()));
    const double line = metrics.height();
    // The left margin leaves room for the scale label, the top one for the caption and the bottom
    // one for the N labels.
    return area.adjusted(line * 1.5 + metrics.horizontalAdvance("-00000.000"), line * 1.3, -line * 1.2, -line * 1.3);
}

int LossChart::EveryAt(const QRectF& area, const QPointF& point)
{
    const QRectF bars = Bars(area);
    if (!bars.contains(point) || bars.width() <= 0)
        return 0;
    const double slot = bars.width() / LossScan::kMostEvery;
    // With slots 10 wide, a point 25 from the left gives 2 + 1 = 3. QRectF::contains accepts the
    // right edge too, where the sum would be 65, hence the clamp.
    return std::clamp(static_cast<int>((point.x() - bars.left()) / slot) + 1, 1, LossScan::kMostEvery);
}

void LossChart::Draw(QPainter& painter, const QRectF& area, const LossResult* result, int current)
{
    const QRectF bars = Bars(area);
    const QFontMetricsF metrics(painter.font());
    painter.save();
    painter.setPen(Qt::black);
    const QString caption = result ? QStringLiteral(
                                         "Largest and RMS difference for N = 1 to 64 over the part shown (click a bar "
                                         "to keep every N-th line)")
                                   : QStringLiteral("Measuring the difference for N = 1 to 64 ...");
    painter.drawText(QPointF(bars.left(), area.top() + metrics.ascent() + 1), caption);
    painter.setPen(QColor("#808080"));
    painter.drawLine(bars.bottomLeft(), bars.bottomRight());
    const double slot = bars.width() / LossScan::kMostEvery;
    // An N beyond the last slot gets no mark.
    if (current >= 1 && current <= LossScan::kMostEvery)
        painter.fillRect(QRectF(bars.left() + (current - 1) * slot, bars.top(), slot, bars.height()),
                         QColor(255, 220, 120, 160));
    painter.setPen(Qt::black);
    for (int every : kTickedEvery) {
        const QString label = QString::number(every);
        const double x = bars.left() + (every - 0.5) * slot;
        painter.drawText(QPointF(x - metrics.horizontalAdvance(label) / 2, bars.bottom() + metrics.ascent() + 1),
                         label);
    }
    if (result) {
        double most = 0;
        // The losses may end with an extra entry for a larger N; it has no slot, so it must not
        // set the scale either.
        for (const ThinningLoss& loss : result->losses)
            if (loss.every <= LossScan::kMostEvery)
                most = std::max(most, loss.largest);
        const QString top = QString::number(most, 'g', 3);
        painter.drawText(QPointF(bars.left() - metrics.horizontalAdvance(top) - 4, bars.top() + metrics.ascent()), top);
        for (const ThinningLoss& loss : result->losses) {
            // When every loss is zero there is nothing to scale by, and the division below is
            // avoided.
            if (loss.every > LossScan::kMostEvery || !(most > 0))
                continue;
            const double left = bars.left() + (loss.every - 1) * slot;
            const double largest = bars.height() * loss.largest / most;
            const double rms = bars.height() * loss.rms / most;
            painter.fillRect(QRectF(left + slot * 0.1, bars.bottom() - largest, slot * 0.8, largest),
                             QColor(PlotPicture::kKeptColor).lighter(150));
            // Painted second and narrower, so the larger bar stays visible around it.
            painter.fillRect(QRectF(left + slot * 0.25, bars.bottom() - rms, slot * 0.5, rms),
                             QColor(PlotPicture::kAllColor));
        }
    }
    painter.restore();
}
