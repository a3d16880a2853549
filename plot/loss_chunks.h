#pragma once
// The losses of thinning over a span of data lines (the part a plot
// shows), measured in chunks of consecutive lines that threads take each
// on its own, and joined in file order into the figures of one pass: a
// ThinningError per interval handed the span's lines from its first, its
// window the span's x range (loss_sum.h: equal but for the rounding of the
// root mean square).
//
// A chunk owns the points of its lines: for each interval it counts its
// kept points and compares the points between two kept lines that lie in
// it, with the thinned line through the kept lines on either side, which it
// reads too (if the span holds them) but counts nothing for. Each of its
// lines is read as a point once, whatever the number of intervals.

#include "loss_sum.h"
#include "point_summary.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

struct LossSpan {
    std::uint64_t first = 0;  // the data lines [first, end) measured
    std::uint64_t end = 0;
    double lowX = -std::numeric_limits<double>::infinity();  // the x range counted
    double highX = std::numeric_limits<double>::infinity();
    std::vector<int> intervals;  // each at least 1
};

// The figures of consecutive lines of a span.
struct LossPart {
    std::vector<LossSum> sums;  // one per interval, in the span's order
    // The ordinate's range over the lines' points, whatever their x.
    bool anyPoint = false;
    double minY = 0;
    double maxY = 0;

    // Takes in the figures of the lines that follow these.
    void Append(const LossPart& later);
    // The losses, one per interval of `span`.
    std::vector<ThinningLoss> Losses(const LossSpan& span) const;
};

// The lines of a chunk when a span of `lines` lines is shared by
// `threads` threads: enough chunks for every thread, but none so short
// that its threads cost more than they save, nor so long that the last
// ones keep the others waiting.
std::uint64_t LossChunkLines(std::uint64_t lines, unsigned threads);

// Measures `span` in chunks of `chunkLines` lines on up to `threads`
// threads, this one among them, joined before it returns, and leaves the
// figures of all its lines in `whole`; `starting` (may be empty) is called
// on the thread that takes a chunk before it measures it. False when
// `cancel` was set before the end (no further chunk is begun then). A
// failure of a chunk (memory) is thrown here once all have ended.
bool MeasureLosses(const SeriesLines& lines, const LossSpan& span, std::uint64_t chunkLines, unsigned threads,
                   const std::atomic<bool>& cancel, LossPart& whole, const std::function<void()>& starting = {});
