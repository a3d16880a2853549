#pragma once
// LossChart: the losses of thinning over the part of the spectrum shown,
// drawn for every N from 1 to LossScan::kMostEvery: per N a bar of the
// largest difference and within it one of the RMS difference, the current
// N marked. A click on a bar names its N.

#include "loss_scan.h"

#include <QRectF>

class QPainter;

class LossChart {
public:
    // `result` null: still being measured.
    static void Draw(QPainter& painter, const QRectF& area, const LossResult* result, int current);
    // The N of the bar at `point`, or 0 when it is on none.
    static int EveryAt(const QRectF& area, const QPointF& point);
    // The part of `area` the bars fill.
    static QRectF Bars(const QRectF& area);
};
