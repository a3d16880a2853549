#include "thinning_error.h"

#include <cmath>

namespace {

// 2^-600 and back: exact scalings, the squares of any double times kDown
// squared far from overflow. Differences up to kLarge are summed as they
// are (their squares cannot overflow the sum of any file); past it the sum
// turns to scaled differences.
const double kDown = std::ldexp(1.0, -600);
const double kUp = std::ldexp(1.0, 600);
constexpr double kLarge = 1e140;

}  // namespace

ThinningError::ThinningError(int every, const LossWindow& window) : m_window(window)
{
    m_loss.every = every;
    // The lines before the window's first one are counted down as if read.
    const auto interval = static_cast<std::uint64_t>(every);
    m_untilKept = (interval - window.firstLine % interval) % interval;
    m_between.reserve(static_cast<std::size_t>(every));
}

// Counting down rather than dividing: this runs for every line and interval.
void ThinningError::Add(const SpectrumPoint* point)
{
    if (m_untilKept > 0) {
        --m_untilKept;
        if (point && m_haveKept)
            m_between.push_back(*point);
        return;
    }
    m_untilKept = static_cast<std::uint64_t>(m_loss.every) - 1;
    if (point) {
        if (m_haveKept)
            Compare(m_lastKept, *point);
        if (m_window.Holds(point->x)) {
            ++m_loss.kept;
            Count(0, *point);
        }
        m_lastKept = *point;
    }
    m_haveKept = point != nullptr;
    m_between.clear();
}

void ThinningError::Compare(const SpectrumPoint& from, const SpectrumPoint& to)
{
    const double run = to.x - from.x;
    const double slope = run != 0 ? (to.y - from.y) / run : 0;
    for (const SpectrumPoint& point : m_between)
        if (m_window.Holds(point.x))
            Count(point.y - (from.y + slope * (point.x - from.x)), point);
}

void ThinningError::Count(double difference, const SpectrumPoint& point)
{
    const double size = std::abs(difference);
    if (m_loss.compared == 0 || size > m_loss.largest) {
        m_loss.largest = size;
        m_loss.largestAtX = point.x;
        m_loss.largestAtY = point.y;
    }
    ++m_loss.compared;
    if (size > kLarge && !m_scaled) [[unlikely]] {
        m_scaled = true;
        m_sumOfSquares *= kDown * kDown;
    }
    const double counted = m_scaled ? difference * kDown : difference;
    m_sumOfSquares += counted * counted;
}

ThinningLoss ThinningError::Result() const
{
    ThinningLoss loss = m_loss;
    if (loss.compared == 0)
        return loss;
    const auto compared = static_cast<double>(loss.compared);
    loss.rms = std::sqrt(m_sumOfSquares / compared) * (m_scaled ? kUp : 1);
    return loss;
}
