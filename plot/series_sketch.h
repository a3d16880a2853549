#pragma once
// SeriesSketch: a series of points in file order, held in bounded memory
// however many there are. While they are few the points themselves are
// kept; past that, per narrow interval of x ("bin") only the smallest and
// the largest y and where in the series they came. The bins cover a range
// that doubles to take in any x that falls outside it, so the series need
// not be sorted and its range need not be known before it is read.
//
// Traced onto a figure of C pixel columns, a sketch gives at most two
// points per column (the smallest and largest y, in series order), or its
// own points while it holds them. The bins' range stays within a few times
// the series' x range, so a bin is a small part of a column of a figure up
// to a few thousand pixels wide, and a point lands at most that far off.

#include "number_pair.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

class SeriesSketch {
    struct Bin {
        std::uint64_t count = 0;
        double minY = 0;
        double maxY = 0;
        std::uint64_t minAt = 0;  // series positions of the extremes
        std::uint64_t maxAt = 0;
        void Add(double y, std::uint64_t at);
        void Merge(const Bin& other);
    };

public:
    // Points held as they are before the sketch turns to bins.
    static constexpr std::size_t kExactPoints = 8192;

    void Add(const SpectrumPoint& point);

    // Where the bins lie, for a Part made on another thread.
    struct Layout {
        bool binned = false;
        double low = 0;
        double width = 0;
        double perWidth = 0;
        friend bool operator==(const Layout&, const Layout&) = default;
    };
    Layout CurrentLayout() const { return {!m_bins.empty(), m_low, m_width, m_perWidth}; }

    // A run of consecutive points summed into the bins of a layout, so that
    // a thread of its own does the per-point work; AddPart then takes the
    // run as adding its points one by one would, exactly.
    class Part {
    public:
        void Build(const Layout& layout, const std::vector<SpectrumPoint>& points);

    private:
        friend class SeriesSketch;
        Layout m_layout;
        bool m_fits = false;  // binned, and every point inside the bins' range
        double m_minX = 0;
        double m_maxX = 0;
        double m_minY = 0;
        double m_maxY = 0;
        std::size_t m_firstBin = 0;
        std::vector<Bin> m_bins;  // positions from the run's first point
    };
    // Adds `points`, of which `part` was built (or was not: then one by one).
    void AddPart(const Part& part, const std::vector<SpectrumPoint>& points);

    std::uint64_t Count() const { return m_count; }
    double MinX() const { return m_minX; }
    double MaxX() const { return m_maxX; }
    double MinY() const { return m_minY; }
    double MaxY() const { return m_maxY; }
    // Whether the x and the y values each span a range that a double
    // holds (1e308 and -1e308 do not): a figure can map them to pixels.
    bool SpansFit() const { return std::isfinite(m_maxX - m_minX) && std::isfinite(m_maxY - m_minY); }
    // Whether the points are still held one by one.
    bool IsExact() const { return m_bins.empty(); }
    // The points, while IsExact().
    const std::vector<SpectrumPoint>& Points() const { return m_points; }

    // The series as a line across `columns` pixel columns, the first column
    // at x = `left` and the edge after the last one at x = `right` (`left`
    // may be the larger, for a falling axis): the points themselves while
    // exact, else per column that has any points the smallest and largest
    // y at the column's middle x, the earlier of them first.
    std::vector<SpectrumPoint> Trace(double left, double right, int columns) const;

private:
    static constexpr std::size_t kBins = 8192;

    void StartBins();
    void AddToBins(const SpectrumPoint& point, std::uint64_t at);
    double Offset(double x) const;  // in bins from bin 0's start
    static bool Covers(double offset);
    void Widen(bool toLower);

    std::uint64_t m_count = 0;
    double m_minX = 0;
    double m_maxX = 0;
    double m_minY = 0;
    double m_maxY = 0;
    std::vector<SpectrumPoint> m_points;
    std::vector<Bin> m_bins;  // empty while exact
    double m_low = 0;         // x where bin 0 starts
    double m_width = 0;       // x covered by each bin
    double m_perWidth = 0;    // 1 / m_width
};
