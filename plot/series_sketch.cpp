/*
 * Condenses a series of points into a fixed number of x bins, each holding the y extremes and the
 * series positions where they occurred. Points pile up in a plain list until it outgrows its
 * limit, then are replayed into bins, and later points go straight there. A non-empty bin vector
 * is what marks the switch. A run can also be binned apart against a copy of the layout and merged
 * in afterwards, which works only while that layout still holds. Drawing folds bins into pixel
 * columns by the same merge.
 */
#include "series_sketch.h"

#include <algorithm>
#include <cmath>

void SeriesSketch::Bin::Add(double y, std::uint64_t at)
{
    // Strict comparisons keep the earliest position when equal y values arrive in series order.
    if (count == 0 || y < minY) {
        minY = y;
        minAt = at;
    }
    if (count == 0 || y > maxY) {
        maxY = y;
        maxAt = at;
    }
    ++count;
}

void SeriesSketch::Bin::Merge(const Bin& other)
{
    if (other.count == 0)
        return;
    // An empty bin's zeros are no real extremes, so they must not be compared.
    if (count == 0) {
        *this = other;
        return;
    }
    // Ties go to the lower position, so the result doesn't depend on the order of merging.
    if (other.minY < minY || (other.minY == minY && other.minAt < minAt)) {
        minY = other.minY;
        minAt = other.minAt;
    }
    if (other.maxY > maxY || (other.maxY == maxY && other.maxAt < maxAt)) {
        maxY = other.maxY;
        maxAt = other.maxAt;
    }
    count += other.count;
}

void SeriesSketch::Add(const SpectrumPoint& point)
{
    if (m_count == 0) {
        m_minX = m_maxX = point.x;
        m_minY = m_maxY = point.y;
    } else {
        m_minX = std::min(m_minX, point.x);
        m_maxX = std::max(m_maxX, point.x);
        m_minY = std::min(m_minY, point.y);
        m_maxY = std::max(m_maxY, point.y);
    }
    const std::uint64_t at = m_count++;
    if (!m_bins.empty()) {
        AddToBins(point, at);
        return;
    }
    m_points.push_back(point);
    if (m_points.size() > kExactPoints)
        StartBins();
}

// The held points go into bins spanning twice their x range, centred on it.
void SeriesSketch::StartBins()
{
    const double span = m_maxX - m_minX;
    // With x from 0 to 4096 the width is 1 and the bins cover -2048 up to 6144. If all x are
    // equal, a tiny positive width keeps the division below finite.
    m_width = span > 0 ? 2 * span / kBins : std::max(std::abs(m_minX), 1.0) * 0x1p-30;
    m_low = m_minX - span / 2;
    m_perWidth = 1 / m_width;
    m_bins.assign(kBins, Bin {});
    std::uint64_t at = 0;
    for (const SpectrumPoint& point : m_points)
        AddToBins(point, at++);
    // Swapping with a temporary releases the memory, which clear() would not.
    std::vector<SpectrumPoint>().swap(m_points);
}

double SeriesSketch::Offset(double x) const
{
    return (x - m_low) * m_perWidth;
}

bool SeriesSketch::Covers(double offset)
{
    return offset >= 0 && offset < static_cast<double>(kBins);
}

// Doubles the bins' width; the range grows towards lower or higher x.
void SeriesSketch::Widen(bool toLower)
{
    const std::size_t half = kBins / 2;
    std::vector<Bin> wider(kBins);
    // Old bins pair up: 0 and 1 land in bin 0, or in bin 4096 when growing lower.
    const std::size_t shift = toLower ? half : 0;
    for (std::size_t i = 0; i < kBins; ++i)
        wider[shift + i / 2].Merge(m_bins[i]);
    m_bins.swap(wider);
    // Uses the old width, so it has to precede the doubling.
    if (toLower)
        m_low -= kBins * m_width;
    m_width *= 2;
    m_perWidth = 1 / m_width;
}

void SeriesSketch::AddToBins(const SpectrumPoint& point, std::uint64_t at)
{
    // Ranges near the end of double stop widening; points beyond them go to
    // the outermost bin.
    double offset = Offset(point.x);
    if (!Covers(offset)) [[unlikely]] {
        while (!Covers(offset) && std::isfinite(m_width * 4 * kBins) && std::isfinite(m_low - kBins * m_width)) {
            Widen(point.x < m_low);
            offset = Offset(point.x);
        }
        offset = std::clamp(offset, 0.0, static_cast<double>(kBins - 1));
    }
    m_bins[static_cast<std::size_t>(offset)].Add(point.y, at);
}

std::vector<SpectrumPoint> SeriesSketch::Trace(double left, double right, int columns) const
{
    if (IsExact())
        return m_points;
    std::vector<Bin> byColumn(static_cast<std::size_t>(std::max(columns, 1)));
    // Negative when right < left, which still gives rising columns: from 100 to 0 over 50 columns,
    // x = 31 gives 34.5, column 34.
    const double columnsPerX = static_cast<double>(byColumn.size()) / (right - left);
    for (std::size_t i = 0; i < kBins; ++i) {
        if (m_bins[i].count == 0)
            continue;
        const double middle = m_low + (static_cast<double>(i) + 0.5) * m_width;
        const double column =
            std::clamp(std::floor((middle - left) * columnsPerX), 0.0, static_cast<double>(byColumn.size() - 1));
        byColumn[static_cast<std::size_t>(column)].Merge(m_bins[i]);
    }
    std::vector<SpectrumPoint> line;
    for (std::size_t c = 0; c < byColumn.size(); ++c) {
        const Bin& bin = byColumn[c];
        if (bin.count == 0)
            continue;
        const double x = left + (static_cast<double>(c) + 0.5) / columnsPerX;
        const bool minFirst = bin.minAt <= bin.maxAt;
        line.push_back({x, minFirst ? bin.minY : bin.maxY});
        // Equal positions mean one point, or equal y throughout, so one vertex is enough.
        if (bin.minAt != bin.maxAt)
            line.push_back({x, minFirst ? bin.maxY : bin.minY});
    }
    return line;
}

void SeriesSketch::Part::Build(const Layout& layout, const std::vector<SpectrumPoint>& points)
{
    m_layout = layout;
    m_fits = false;
    m_bins.clear();
    if (points.empty())
        return;
    m_minX = m_maxX = points.front().x;
    m_minY = m_maxY = points.front().y;
    for (const SpectrumPoint& point : points) {
        m_minX = std::min(m_minX, point.x);
        m_maxX = std::max(m_maxX, point.x);
        m_minY = std::min(m_minY, point.y);
        m_maxY = std::max(m_maxY, point.y);
    }
    // The offset rises with x, so the extremes of x bound the bins.
    const double first = (m_minX - layout.low) * layout.perWidth;
    const double last = (m_maxX - layout.low) * layout.perWidth;
    m_fits = layout.binned && Covers(first) && Covers(last);
    if (!m_fits)
        return;
    m_firstBin = static_cast<std::size_t>(first);
    // Only the touched stretch is allocated: offsets 10.2 to 12.7 need three bins.
    m_bins.assign(static_cast<std::size_t>(last) - m_firstBin + 1, Bin {});
    std::uint64_t at = 0;
    for (const SpectrumPoint& point : points)
        m_bins[static_cast<std::size_t>((point.x - layout.low) * layout.perWidth) - m_firstBin].Add(point.y, at++);
}

void SeriesSketch::AddPart(const Part& part, const std::vector<SpectrumPoint>& points)
{
    if (points.empty())
        return;
    // The sketch may have widened since the part was built, making its bin indexes stale. A match
    // also implies the sketch is binned, so its ranges are already set.
    if (!part.m_fits || part.m_layout != CurrentLayout()) {
        for (const SpectrumPoint& point : points)
            Add(point);
        return;
    }
    m_minX = std::min(m_minX, part.m_minX);
    m_maxX = std::max(m_maxX, part.m_maxX);
    m_minY = std::min(m_minY, part.m_minY);
    m_maxY = std::max(m_maxY, part.m_maxY);
    for (std::size_t i = 0; i < part.m_bins.size(); ++i) {
        Bin bin = part.m_bins[i];
        // Run positions start at 0, so they shift by the points already taken; m_count may grow
        // only after the loop.
        bin.minAt += m_count;
        bin.maxAt += m_count;
        m_bins[part.m_firstBin + i].Merge(bin);
    }
    m_count += points.size();
}
