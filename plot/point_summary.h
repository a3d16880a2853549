#pragma once
// PointSummary: a series of data lines read as points, summed up so that a
// plot of any part of it at any zoom is drawn from a few bins per pixel
// column, however many lines there are. The series is every `stride`-th
// line of its source (0, stride, 2 stride, ...: all lines, or the kept
// ones). Its lines are grouped in file order into bins of kBinLines, each
// holding the extent of its points in x and y (a thinned series' bins hold
// fewer, so that each spans at most kThinnedBinSpan lines of the source,
// or one point); bins are grouped by kFanOut into the bins of the level
// above, up to a handful at the top. Built once, in parallel; the lines
// themselves are read again only where a bin is wider than an eighth of a
// pixel column, that is where few points show. Memory: about 40 bytes per
// bin, and an eighth more: for all lines 40 per kBinLines lines, for a
// thinned series at most 40 per kThinnedBinSpan lines of the source.

#include "number_pair.h"
#include "point_reader.h"
#include "uninitialized_allocator.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace spectrel {
class WorkerPool;
}

// Takes the lines of a walk, some at a time, in order.
class LineVisitor {
public:
    // The most lines handed over at a time: a batch a reader reads at once.
    static constexpr std::size_t kBatchLines = PointReader::kBatchLines;
    // `count` lines, 1 to kBatchLines.
    virtual void Take(const std::string_view* lines, std::size_t count) = 0;

protected:
    ~LineVisitor() = default;
};

// The lines a summary reads: any thread may call Line and Walk at any time,
// and the text of a line stays valid as long as the lines do (a walk hands
// over lines in batches).
class SeriesLines {
public:
    virtual ~SeriesLines() = default;
    virtual std::uint64_t Count() const = 0;
    virtual std::string_view Line(std::uint64_t index) const = 0;
    // Hands lines first, first + stride, ... below `end` (and Count()) to
    // `visitor`, as Line gives them, in batches; a list that can find each
    // line from the one before does so here, which is faster than looking
    // each one up (this one does).
    virtual void Walk(std::uint64_t first, std::uint64_t end, std::uint64_t stride, LineVisitor& visitor) const;
};

// Collects lines into batches for a LineVisitor.
class LineBatcher {
public:
    explicit LineBatcher(LineVisitor& visitor) : m_visitor(visitor) {}
    ~LineBatcher() { Flush(); }
    LineBatcher(const LineBatcher&) = delete;
    LineBatcher& operator=(const LineBatcher&) = delete;
    void Add(std::string_view line)
    {
        m_lines[m_count++] = line;
        if (m_count == LineVisitor::kBatchLines)
            Flush();
    }
    void Flush()
    {
        if (m_count > 0)
            m_visitor.Take(m_lines, m_count);
        m_count = 0;
    }

private:
    LineVisitor& m_visitor;
    std::string_view m_lines[LineVisitor::kBatchLines];
    std::size_t m_count = 0;
};

// Walks `lines` as SeriesLines::Walk does, calling visit(lines, count) for
// each batch.
template <class Visit>
void WalkLineBatches(const SeriesLines& lines, std::uint64_t first, std::uint64_t end, std::uint64_t stride,
                     Visit&& visit)
{
    struct Visitor final : LineVisitor {
        explicit Visitor(Visit& v) : visit(v) {}
        void Take(const std::string_view* batch, std::size_t count) override { visit(batch, count); }
        Visit& visit;
    } visitor(visit);
    lines.Walk(first, end, stride, visitor);
}

// Walks `lines` as SeriesLines::Walk does, calling visit(line) for each.
template <class Visit>
void WalkLines(const SeriesLines& lines, std::uint64_t first, std::uint64_t end, std::uint64_t stride, Visit&& visit)
{
    WalkLineBatches(lines, first, end, stride, [&visit](const std::string_view* batch, std::size_t count) {
        for (std::size_t k = 0; k < count; ++k)
            visit(batch[k]);
    });
}

// The points of a series that fall into one pixel column.
struct ColumnSpan {
    int column = 0;
    double x = 0;  // the point's own x when it is the only one, else the column's middle
    double minY = 0;
    double maxY = 0;
    std::uint64_t count = 0;
};

struct NearestPoint {
    bool found = false;
    std::uint64_t line = 0;  // the line of the source
    SpectrumPoint point;
};

class PointSummary {
public:
    static constexpr std::uint64_t kBinLines = 64;
    static constexpr std::uint64_t kThinnedBinSpan = 256;
    static constexpr std::uint64_t kFanOut = 8;

    PointSummary() = default;
    // Reads lines 0, stride, 2 stride, ... of `lines` (which must outlive
    // the summary) on up to `threads` threads.
    PointSummary(const SeriesLines& lines, std::uint64_t stride, unsigned threads);
    // Sums up all lines of `lines` into `all` and lines 0, stride, 2
    // stride, ... into `kept` in one pass, each line read once.
    static void SumUpTogether(const SeriesLines& lines, std::uint64_t stride, unsigned threads, PointSummary& all,
                              PointSummary& kept);

    std::uint64_t Points() const { return m_points; }
    // Lines that are neither points nor blank.
    std::uint64_t Unreadable() const { return m_unreadable; }
    std::uint64_t Stride() const { return m_stride; }
    double MinX() const { return m_top.minX; }
    double MaxX() const { return m_top.maxX; }
    double MinY() const { return m_top.minY; }
    double MaxY() const { return m_top.maxY; }
    std::size_t MemoryBytes() const;

    // The points with x between `left` and `right` (either may be the
    // larger: a falling axis) across `columns` pixel columns, the first at
    // `left`, the last ending at `right`; the columns that hold any, in
    // rising column order. A bin across a column's edge that is at most an
    // eighth of a column wide goes whole into the column of its middle (or
    // none, its middle outside the range): each point is then counted in a
    // column at most that far from it. A wider bin across an edge is read
    // again line by line, each point in its own column, shared among the
    // threads of `pool` (may be null: on this thread) when there are enough.
    std::vector<ColumnSpan> Trace(double left, double right, int columns, spectrel::WorkerPool* pool = nullptr) const;
    // What Trace gives for each of `summaries`, traced over the same
    // columns at once (one round of the pool for all). `meanwhile` (may be
    // empty), when given, runs once on this thread while the pool's threads
    // trace, or before or after the trace where it is not shared.
    static std::vector<std::vector<ColumnSpan>> TraceTogether(const std::vector<const PointSummary*>& summaries,
                                                              double left, double right, int columns,
                                                              spectrel::WorkerPool* pool = nullptr,
                                                              const std::function<void()>& meanwhile = {});
    // The point nearest (x, y) by pixel distance, `xPerPixel` and
    // `yPerPixel` the units of a pixel, within `radius` pixels.
    NearestPoint Nearest(double x, double y, double xPerPixel, double yPerPixel, double radius) const;
    // The first and the last line of the source whose point has x in
    // [low, high]; found false when there is none.
    struct LineSpan {
        bool found = false;
        std::uint64_t first = 0;
        std::uint64_t last = 0;
    };
    LineSpan LinesWithin(double low, double high) const;

private:
    // Trivial, so that the base level is sized without being written (its
    // builders write their own bins first); `Bin {}` is an empty one.
    struct Bin {
        double minX;
        double maxX;
        double minY;
        double maxY;
        std::uint64_t count;
        void Add(const SpectrumPoint& point);
        // Adds points[0], points[stride], ... (`many` of them, at least
        // one) where bit k * stride of `read` is set.
        void AddPoints(const SpectrumPoint* points, std::size_t many, std::size_t stride, std::uint64_t read);
        void Merge(const Bin& other);
    };
    using Bins = std::vector<Bin, UninitializedAllocator<Bin>>;
    struct Columns;
    struct Search;

    // The points of a bin of the series of every `stride`-th line.
    static std::uint64_t BinPoints(std::uint64_t stride);

    // The base level; `kept` (may be null, its stride a multiple of this
    // one's) gets its own in the same pass.
    void BuildBase(unsigned threads, PointSummary* kept);
    // The levels above the base one, on up to `threads` threads.
    void BuildLevels(unsigned threads);
    std::uint64_t Members() const;
    // The member after base bin `bin`'s last.
    std::uint64_t BinEnd(std::uint64_t bin) const;
    // Calls visit(line) for each line of base bin `bin`, in order.
    template <class Visit>
    void WalkBin(std::uint64_t bin, Visit&& visit) const;
    // Calls `take(line, point)` for each point of base bin `bin`.
    template <class Take>
    void ForEachPoint(std::uint64_t bin, Take&& take) const;
    // How a bin lies in the columns: outside, added (to its one column, or
    // as a base bin to read), or split among its children.
    enum class Placed { outside, added, split };
    Placed Place(std::size_t level, std::uint64_t bin, Columns& columns) const;
    std::uint64_t ChildrenEnd(std::size_t level, std::uint64_t bin) const;
    // About the work of tracing bin `bin` of `level` (its subtree) into
    // `columns`, in points read.
    std::uint64_t Work(std::size_t level, std::uint64_t bin, const Columns& columns) const;
    void TraceBin(std::size_t level, std::uint64_t bin, Columns& columns) const;
    void TraceAlone(Columns& whole) const;
    static void TraceShared(const std::vector<const PointSummary*>& summaries, std::vector<Columns>& wholes,
                            spectrel::WorkerPool& pool, const std::function<void()>& meanwhile);
    // Adds the points of base bins [first, end) of `edges` into `columns`,
    // each line read whole (by its layout, mostly, which costs less than
    // reading its x alone otherwise).
    void TraceEdges(const std::vector<std::uint64_t>& edges, std::size_t first, std::size_t end,
                    const Columns& columns) const;
    void SearchBin(std::size_t level, std::uint64_t bin, Search& search) const;
    bool FindEdge(std::size_t level, std::uint64_t bin, double low, double high, bool first, std::uint64_t& line) const;

    const SeriesLines* m_lines = nullptr;
    std::uint64_t m_stride = 1;
    std::uint64_t m_binPoints = kBinLines;
    std::uint64_t m_points = 0;
    std::uint64_t m_unreadable = 0;
    std::vector<Bins> m_levels;  // [0]: bins of m_binPoints points
    Bin m_top {};
};
