#pragma once
// LossSum: the figures of a thinning loss (thinning_error.h) summed over
// the points it counts, in file order: each kept point differs by 0, each
// compared one by its distance from the thinned line.
//
// The points of a spectrum may be summed in consecutive stretches, each
// into a sum of its own, and the sums then joined in file order with
// Append: kept and compared add up; the largest difference is the first
// largest in file order (the earlier of two equal ones; a difference that
// is no number gives way to any later one); the squares add up. Result
// then gives the figures of one sum over all the points, exactly but for
// the root mean square: each stretch's squares are summed from 0 and the
// stretches' sums then added, an order of sums other than one pass's, so
// that the rounding differs, by at most (points - 1) units in the last
// place of the sum (and half that in the root).

#include "number_pair.h"

#include <cmath>
#include <cstdint>

struct ThinningLoss {
    int every = 1;
    std::uint64_t kept = 0;      // points kept
    std::uint64_t compared = 0;  // points compared, the kept ones among them
    double largest = 0;          // the largest |difference|
    double largestAtX = 0;       // the x of its first point
    double largestAtY = 0;       // and its y
    double rms = 0;              // root mean square of the differences
};

class LossSum {
public:
    // A kept point: compared, with a difference of 0.
    void Keep(const SpectrumPoint& point)
    {
        ++m_loss.kept;
        Count(0, point);
    }
    // A point between kept ones, `difference` from the thinned line (here,
    // to be inlined: this runs for every point and interval).
    void Count(double difference, const SpectrumPoint& point)
    {
        const double size = std::abs(difference);
        // The first largest in file order; one that is no number gives way.
        if (m_loss.compared == 0 || size > m_loss.largest || std::isnan(m_loss.largest)) {
            m_loss.largest = size;
            m_loss.largestAtX = point.x;
            m_loss.largestAtY = point.y;
        }
        ++m_loss.compared;
        if (size > kLarge && !m_scaled) [[unlikely]]
            TurnScaled();
        const double counted = m_scaled ? difference * kDown : difference;
        m_sumOfSquares += counted * counted;
    }
    // Takes in the sum of the points that follow this one's in file order.
    void Append(const LossSum& later);

    ThinningLoss Result(int every) const;

private:
    // 2^-600 and back: exact scalings, the squares of any double times
    // kDown squared far from overflow. Differences up to kLarge are summed
    // as they are (their squares cannot overflow the sum of any file); past
    // it the sum turns to scaled differences.
    static constexpr double kDown = 0x1p-600;
    static constexpr double kUp = 0x1p600;
    static constexpr double kLarge = 1e140;

    // A sum of squares as the sum of the squares scaled down: by kDown
    // twice, as kDown squared (2^-1200) is below the smallest double.
    static double ScaledDown(double sumOfSquares) { return sumOfSquares * kDown * kDown; }
    void TurnScaled()
    {
        m_scaled = true;
        m_sumOfSquares = ScaledDown(m_sumOfSquares);
    }

    ThinningLoss m_loss;
    double m_sumOfSquares = 0;
    bool m_scaled = false;  // the sum is of differences scaled down (huge ones seen)
};
