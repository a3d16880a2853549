#include "thinning_error.h"

#include <algorithm>

namespace {

// The points between kept ones reserved for at first: an interval of
// millions must not reserve its whole span before it sees a line.
constexpr std::size_t kReservedBetween = 1024;

// The thinned line's slope from `from` to `to`.
double Slope(const SpectrumPoint& from, const SpectrumPoint& to)
{
    const double run = to.x - from.x;
    return run != 0 ? (to.y - from.y) / run : 0;
}

// How far `point` lies from the thinned line through `from`.
double Difference(const SpectrumPoint& from, double slope, const SpectrumPoint& point)
{
    return point.y - (from.y + slope * (point.x - from.x));
}

}  // namespace

ThinningError::ThinningError(int every, const LossWindow& window)
    : m_every(every), m_window(window), m_line(window.firstLine)
{
    // The lines before the window's first one are counted down as if read.
    const auto interval = static_cast<std::uint64_t>(every);
    m_untilKept = (interval - window.firstLine % interval) % interval;
    m_between.reserve(std::min(static_cast<std::size_t>(every), kReservedBetween));
}

// Counting down rather than dividing: this runs for every line and interval.
void ThinningError::Add(const SpectrumPoint* point)
{
    const bool counts = m_window.Counts(m_line++);
    if (m_untilKept > 0) {
        --m_untilKept;
        if (point && m_haveKept && counts)
            m_between.push_back(*point);
        return;
    }
    m_untilKept = static_cast<std::uint64_t>(m_every) - 1;
    if (point) {
        if (m_haveKept)
            Compare(m_lastKept, *point);
        if (counts && m_window.Holds(point->x))
            m_sum.Keep(*point);
        m_lastKept = *point;
    }
    m_haveKept = point != nullptr;
    m_between.clear();
}

void ThinningError::Pass(std::uint64_t lines)
{
    m_line += lines;
    if (lines <= m_untilKept) {
        m_untilKept -= lines;
        return;
    }
    // Through the next kept line, which reads as no point; the rest are
    // counted down from it.
    const auto interval = static_cast<std::uint64_t>(m_every);
    const std::uint64_t after = lines - m_untilKept - 1;
    m_untilKept = interval - 1 - after % interval;
    m_haveKept = false;
    m_between.clear();
}

void ThinningError::AddRun(const SpectrumPoint* const* points, std::size_t count)
{
    // Up to and with the first kept line one by one: the points before it
    // are compared with those kept aside before the run.
    std::size_t k = 0;
    for (const std::uint64_t firstKept = m_untilKept; k < count && k <= firstKept; ++k)
        Add(points[k]);
    // From kept line to kept line within the run: the lines between
    // (m_untilKept of them) compared in place, then the kept one as Add
    // takes it, with nothing kept aside.
    while (k < count && m_untilKept < count - k) {
        const auto next = static_cast<std::size_t>(k + m_untilKept);
        if (m_haveKept && points[next])
            CompareRun(m_lastKept, *points[next], points + k, next - k, m_line);
        m_line += next - k;
        m_untilKept = 0;
        Add(points[next]);
        k = next + 1;
    }
    for (; k < count; ++k)
        Add(points[k]);
}

void ThinningError::Compare(const SpectrumPoint& from, const SpectrumPoint& to)
{
    if (m_between.empty())
        return;
    const double slope = Slope(from, to);
    for (const SpectrumPoint& point : m_between)
        if (m_window.Holds(point.x))
            m_sum.Count(Difference(from, slope, point), point);
}

void ThinningError::CompareRun(const SpectrumPoint& from, const SpectrumPoint& to, const SpectrumPoint* const* points,
                               std::size_t count, std::uint64_t line)
{
    // Only the counted lines among them.
    const std::uint64_t end = line + count;
    const std::uint64_t low = std::clamp(m_window.countFrom, line, end);
    const std::uint64_t high = std::clamp(m_window.countEnd, low, end);
    if (low == high)
        return;
    const double slope = Slope(from, to);
    // Summed in a copy, which the compiler keeps in registers, the points
    // being no part of it.
    LossSum sum = m_sum;
    const LossWindow window = m_window;
    for (std::uint64_t at = low; at < high; ++at) {
        const SpectrumPoint* point = points[at - line];
        if (point && window.Holds(point->x))
            sum.Count(Difference(from, slope, *point), *point);
    }
    m_sum = sum;
}
