#pragma once
// ThinningError: what keeping every N-th data line loses, measured in one
// pass. The kept points are those of data lines 0, N, 2N, ... (the store
// rule) that read as points; between two such neighbours the thinned
// spectrum is the straight line through them (linear in x), and each point
// between is compared with it. Kept points differ by 0. Points before the
// first kept point, after the last one, or next to a kept line that does
// not read as a point lie outside the thinned line and are not compared.
// Memory: the at most N - 1 points since the last kept one.
//
// A window narrows the measure to a stretch of a spectrum (the part a plot
// shows): the lines handed in start at data line `firstLine`, so that the
// kept lines stay those of the whole file, and only points with x in
// [lowX, highX] are counted, kept or compared; the points outside still
// anchor the thinned line.

#include "number_pair.h"

#include <cstdint>
#include <limits>
#include <vector>

struct LossWindow {
    std::uint64_t firstLine = 0;
    double lowX = -std::numeric_limits<double>::infinity();
    double highX = std::numeric_limits<double>::infinity();

    bool Holds(double x) const { return x >= lowX && x <= highX; }
};

struct ThinningLoss {
    int every = 1;
    std::uint64_t kept = 0;      // points kept
    std::uint64_t compared = 0;  // points compared, the kept ones among them
    double largest = 0;          // the largest |difference|
    double largestAtX = 0;       // the x of its first point
    double largestAtY = 0;       // and its y
    double rms = 0;              // root mean square of the differences
};

class ThinningError {
public:
    explicit ThinningError(int every, const LossWindow& window = {});

    // The next data line (called for every one, in order, from the first);
    // `point` null when the line does not read as a point.
    void Add(const SpectrumPoint* point);

    ThinningLoss Result() const;

private:
    void Compare(const SpectrumPoint& from, const SpectrumPoint& to);
    void Count(double difference, const SpectrumPoint& point);

    ThinningLoss m_loss;
    LossWindow m_window;
    std::uint64_t m_untilKept = 0;  // data lines before the next kept one
    double m_sumOfSquares = 0;
    bool m_scaled = false;    // the sum is of differences scaled down (huge ones seen)
    bool m_haveKept = false;  // the last kept line read as a point
    SpectrumPoint m_lastKept;
    std::vector<SpectrumPoint> m_between;
};
