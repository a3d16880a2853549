#include "point_summary.h"

#include "point_reader.h"

#include "framework/base/lines/chunk_runner.h"
#include "framework/base/lines/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cmath>
#include <thread>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Bins of the base level a thread takes at a time while building.
constexpr std::uint64_t kBinsPerTask = 1024;
// Bins of a level above the base one a thread makes at a time: a few
// chunks take less time on one thread than starting others.
constexpr std::size_t kLevelChunk = 1024;
// The fewest bins across a column's edge that a thread of a trace reads:
// fewer take less time than handing them over.
constexpr std::size_t kLeastEdgesPerPart = 8;
// The fewest bins across a column's edge, when there is nothing else to
// trace, worth handing to other threads at all: fewer are read here in
// less time than the others take to wake.
constexpr std::size_t kLeastEdgesToShare = 32;
// Subtrees of the summary a thread of a trace is handed at least, so that
// threads whose subtrees hold little do not hold up the others long.
constexpr std::size_t kSubtreesPerThread = 16;
// The parts of a trace's work per thread.
constexpr std::size_t kPartsPerThread = 4;
// What placing a bin costs in a trace, against reading a point: the
// measure by which a trace's parts are made about equal.
constexpr double kPlaceCost = 0.5;
// A bin across a column's edge at most this share of a column wide is
// added whole to the column of its middle rather than read line by line:
// no point then lies further from its column than an eighth of a pixel,
// less than a smoothed line's own spread over its neighbours.
constexpr double kPlacedWhole = 1.0 / 8;

}  // namespace

void PointSummary::Bin::Add(const SpectrumPoint& point)
{
    if (count++ == 0) {
        minX = maxX = point.x;
        minY = maxY = point.y;
        return;
    }
    minX = std::min(minX, point.x);
    maxX = std::max(maxX, point.x);
    minY = std::min(minY, point.y);
    maxY = std::max(maxY, point.y);
}

void PointSummary::Bin::AddPoints(const SpectrumPoint* points, std::size_t many, std::size_t stride, std::uint64_t read)
{
#if defined(__SSE2__)
    // All of them points: x and y side by side, the lows and the highs of
    // both at once, as Add takes them (a NaN neither lowers nor raises
    // what is held).
    if (read == ~std::uint64_t {0}) {
        static_assert(offsetof(SpectrumPoint, y) == offsetof(SpectrumPoint, x) + sizeof(double));
        std::size_t k = 0;
        __m128d low;
        __m128d high;
        if (count == 0) {
            low = high = _mm_loadu_pd(&points[0].x);
            k = 1;
        } else {
            low = _mm_set_pd(minY, minX);
            high = _mm_set_pd(maxY, maxX);
        }
        for (; k < many; ++k) {
            const __m128d point = _mm_loadu_pd(&points[k * stride].x);
            low = _mm_min_pd(point, low);
            high = _mm_max_pd(point, high);
        }
        minX = _mm_cvtsd_f64(low);
        minY = _mm_cvtsd_f64(_mm_unpackhi_pd(low, low));
        maxX = _mm_cvtsd_f64(high);
        maxY = _mm_cvtsd_f64(_mm_unpackhi_pd(high, high));
        count += many;
        return;
    }
#endif
    for (std::size_t k = 0; k < many; ++k)
        if ((read >> (k * stride)) & 1)
            Add(points[k * stride]);
}

void PointSummary::Bin::Merge(const Bin& other)
{
    if (other.count == 0)
        return;
    if (count == 0) {
        *this = other;
        return;
    }
    minX = std::min(minX, other.minX);
    maxX = std::max(maxX, other.maxX);
    minY = std::min(minY, other.minY);
    maxY = std::max(maxY, other.maxY);
    count += other.count;
}

std::uint64_t PointSummary::BinPoints(std::uint64_t stride)
{
    return stride <= 1 ? kBinLines : std::clamp<std::uint64_t>(kThinnedBinSpan / stride, 1, kBinLines);
}

PointSummary::PointSummary(const SeriesLines& lines, std::uint64_t stride, unsigned threads)
    : m_lines(&lines), m_stride(std::max<std::uint64_t>(stride, 1)), m_binPoints(BinPoints(m_stride))
{
    BuildBase(std::max(threads, 1u), nullptr);
    BuildLevels(std::max(threads, 1u));
}

std::uint64_t PointSummary::Members() const
{
    const std::uint64_t count = m_lines ? m_lines->Count() : 0;
    return (count + m_stride - 1) / m_stride;
}

void SeriesLines::Walk(std::uint64_t first, std::uint64_t end, std::uint64_t stride, LineVisitor& visitor) const
{
    end = std::min(end, Count());
    LineBatcher batcher(visitor);
    for (std::uint64_t line = first; line < end; line += stride)
        batcher.Add(Line(line));
}

std::uint64_t PointSummary::BinEnd(std::uint64_t bin) const
{
    return std::min(Members(), (bin + 1) * m_binPoints);
}

template <class Visit>
void PointSummary::WalkBin(std::uint64_t bin, Visit&& visit) const
{
    WalkLines(*m_lines, bin * m_binPoints * m_stride, BinEnd(bin) * m_stride, m_stride, visit);
}

template <class Take>
void PointSummary::ForEachPoint(std::uint64_t bin, Take&& take) const
{
    std::uint64_t line = bin * m_binPoints * m_stride;
    WalkBin(bin, [&](std::string_view text) {
        if (SpectrumPoint point; ReadPoint(text, point))
            take(line, point);
        line += m_stride;
    });
}

void PointSummary::SumUpTogether(const SeriesLines& lines, std::uint64_t stride, unsigned threads, PointSummary& all,
                                 PointSummary& kept)
{
    all = PointSummary();
    all.m_lines = &lines;
    kept = PointSummary();
    kept.m_lines = &lines;
    kept.m_stride = std::max<std::uint64_t>(stride, 1);
    kept.m_binPoints = BinPoints(kept.m_stride);
    all.BuildBase(std::max(threads, 1u), &kept);
    all.BuildLevels(std::max(threads, 1u));
    kept.BuildLevels(std::max(threads, 1u));
}

void PointSummary::BuildBase(unsigned threads, PointSummary* kept)
{
    const std::uint64_t members = Members();
    // Each task empties its own bins first (see Bins).
    Bins base((members + m_binPoints - 1) / m_binPoints);
    // Every `ratio`-th member of this series is one of `kept`'s.
    const std::uint64_t ratio = kept ? kept->m_stride / m_stride : 1;
    Bins keptBase(kept ? (kept->Members() + kept->m_binPoints - 1) / kept->m_binPoints : 0);
    // A task holds whole bins of this series; the kept bins at its ends
    // may be shared with the tasks before and after, so it sums those up
    // apart (`ends`: two per task), added in once all have ended.
    const std::uint64_t taskMembers = m_binPoints * kBinsPerTask;
    const std::uint64_t tasks = (members + taskMembers - 1) / taskMembers;
    std::vector<std::pair<std::uint64_t, Bin>> ends(kept ? 2 * tasks : 0);
    // What the threads share, on a cache line of its own: the tasks are
    // handed out by one counter, and the tallies summed up once each.
    struct alignas(64) Shared {
        std::atomic<std::uint64_t> nextTask {0};
        std::atomic<std::uint64_t> unreadable {0};
        std::atomic<std::uint64_t> keptUnreadable {0};
    } shared;
    // Each thread works on its own copy of what it reads in the loop, so
    // that no thread reads a cache line that another one writes (the
    // starting thread's stack lies next to what it would share).
    struct Task {
        const SeriesLines* lines;
        std::uint64_t stride;
        std::uint64_t members;
        std::uint64_t binPoints;
        std::uint64_t ratio;
        std::uint64_t keptBinPoints;
        std::uint64_t taskMembers;
        std::uint64_t tasks;
        Bin* base;
        std::uint64_t bins;
        Bin* keptBase;
        std::uint64_t keptBins;
        std::pair<std::uint64_t, Bin>* ends;
        Shared* shared;
    };
    const Task task {m_lines,
                     m_stride,
                     members,
                     m_binPoints,
                     ratio,
                     kept ? kept->m_binPoints : 1,
                     taskMembers,
                     tasks,
                     base.data(),
                     base.size(),
                     kept ? keptBase.data() : nullptr,
                     keptBase.size(),
                     ends.data(),
                     &shared};
    const auto work = [](Task own) {
        PointReader reader;
        std::uint64_t bad = 0;
        std::uint64_t keptBad = 0;
        for (std::uint64_t at; (at = own.shared->nextTask.fetch_add(1)) < own.tasks;) {
            const std::uint64_t end = std::min(own.members, (at + 1) * own.taskMembers);
            std::uint64_t member = at * own.taskMembers;
            // Members before the next kept one; the bin of the task's first
            // kept member and that of the first at or after `end` (the next
            // task's first), the only ones another task may add to.
            std::uint64_t untilKept = (own.ratio - member % own.ratio) % own.ratio;
            const std::uint64_t firstKept = (member + own.ratio - 1) / own.ratio / own.keptBinPoints;
            const std::uint64_t lastKept = (end + own.ratio - 1) / own.ratio / own.keptBinPoints;
            Bin* head = own.keptBase ? &own.ends[2 * at].second : nullptr;
            Bin* tail = own.keptBase ? &own.ends[2 * at + 1].second : nullptr;
            // The task's own bins, and the kept ones from its first kept
            // member's to the next task's first (to the end for the last
            // task), emptied first: no other task adds to them directly.
            std::fill(own.base + at * kBinsPerTask, own.base + std::min(own.bins, (at + 1) * kBinsPerTask), Bin {});
            if (own.keptBase) {
                own.ends[2 * at].first = firstKept;
                own.ends[2 * at + 1].first = lastKept;
                const std::uint64_t keptEnd = at + 1 == own.tasks ? own.keptBins : std::min(lastKept, own.keptBins);
                std::fill(own.keptBase + std::min(firstKept, keptEnd), own.keptBase + keptEnd, Bin {});
            }
            // The bins of the member at hand and the members left in them,
            // counted rather than divided out for each line (the task
            // begins with a bin); the kept ones as kept members.
            Bin* bin = own.base + member / own.binPoints;
            std::uint64_t leftInBin = own.binPoints;
            const std::uint64_t firstKeptMember = (member + own.ratio - 1) / own.ratio;
            std::uint64_t keptBin = firstKeptMember / own.keptBinPoints;
            std::uint64_t leftInKeptBin = own.keptBinPoints - firstKeptMember % own.keptBinPoints;
            const auto keptTarget = [&](std::uint64_t index) -> Bin& {
                return index == firstKept ? *head : index == lastKept ? *tail : own.keptBase[index];
            };
            SpectrumPoint points[LineVisitor::kBatchLines];
            const auto take = [&](const std::string_view* lines, std::size_t count) {
                const std::uint64_t read = reader.ReadBatch(lines, count, points);
                const bool whole = read == BatchBits(count);
                const auto isKept = [&](std::size_t k) {
                    return own.keptBase != nullptr && k >= untilKept && (k - untilKept) % own.ratio == 0;
                };
                for (std::uint64_t none = ~read & BatchBits(count); none != 0; none &= none - 1) {
                    const auto k = static_cast<std::size_t>(std::countr_zero(none));
                    if (!IsBlankLine(lines[k])) {
                        ++bad;
                        keptBad += isKept(k) ? 1 : 0;
                    }
                }
                for (std::size_t k = 0; k < count;) {
                    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count - k, leftInBin));
                    bin->AddPoints(points + k, n, 1, whole ? ~std::uint64_t {0} : read >> k);
                    k += n;
                    if ((leftInBin -= n) == 0) {
                        ++bin;
                        leftInBin = own.binPoints;
                    }
                }
                if (own.keptBase != nullptr) {
                    std::size_t k = untilKept;
                    while (k < count) {
                        const std::uint64_t inBatch = (count - 1 - k) / own.ratio + 1;
                        const auto n = static_cast<std::size_t>(std::min(inBatch, leftInKeptBin));
                        keptTarget(keptBin).AddPoints(points + k, n, own.ratio, whole ? ~std::uint64_t {0} : read >> k);
                        k += n * own.ratio;
                        if ((leftInKeptBin -= n) == 0) {
                            ++keptBin;
                            leftInKeptBin = own.keptBinPoints;
                        }
                    }
                    untilKept = k - count;
                }
            };
            WalkLineBatches(*own.lines, member * own.stride, end * own.stride, own.stride, take);
        }
        own.shared->unreadable += bad;
        own.shared->keptUnreadable += keptBad;
    };
    const auto helpers = static_cast<unsigned>(std::min<std::uint64_t>(threads, tasks)) - (tasks > 0 ? 1 : 0);
    std::vector<std::thread> started;
    for (unsigned i = 0; i < helpers; ++i)
        started.emplace_back(work, task);
    work(task);
    for (std::thread& thread : started)
        thread.join();
    m_unreadable = shared.unreadable;
    m_levels.push_back(std::move(base));
    for (const auto& [bin, partial] : ends)
        if (partial.count > 0)
            keptBase[bin].Merge(partial);
    if (kept) {
        kept->m_unreadable = shared.keptUnreadable;
        kept->m_levels.push_back(std::move(keptBase));
    }
}

void PointSummary::BuildLevels(unsigned threads)
{
    while (m_levels.back().size() > kFanOut) {
        const Bins& below = m_levels.back();
        // Each bin the merge of its children, begun with the first: no
        // bin is written before it is made. Large levels in chunks on
        // several threads, each writing its own.
        Bins level((below.size() + kFanOut - 1) / kFanOut);
        const auto merge = [&](std::size_t chunk) {
            const std::size_t end = std::min(level.size(), (chunk + 1) * kLevelChunk);
            for (std::size_t j = chunk * kLevelChunk; j < end; ++j) {
                Bin bin = below[j * kFanOut];
                for (std::size_t i = j * kFanOut + 1; i < std::min(below.size(), (j + 1) * kFanOut); ++i)
                    bin.Merge(below[i]);
                level[j] = bin;
            }
        };
        spectrel::RunChunks((level.size() + kLevelChunk - 1) / kLevelChunk, threads, merge);
        m_levels.push_back(std::move(level));
    }
    m_top = {};
    for (const Bin& bin : m_levels.back())
        m_top.Merge(bin);
    m_points = m_top.count;
}

std::size_t PointSummary::MemoryBytes() const
{
    std::size_t bytes = sizeof *this;
    for (const Bins& level : m_levels)
        bytes += level.capacity() * sizeof(Bin);
    return bytes;
}

// The pixel columns a trace fills.
struct PointSummary::Columns {
    double left = 0;
    double span = 0;  // right - left
    int count = 0;
    double low = 0;  // the range as low <= high
    double high = 0;
    double placedWhole = 0;  // the widest bin across an edge added whole
    Bin* bins = nullptr;     // one per column from `first` on
    int first = 0;
    std::vector<std::uint64_t>* edges = nullptr;  // base bins across a column's edge

    Bin& At(int column) const { return bins[column - first]; }

    // The column of `x`, or -1 outside the range. Within the range the
    // fraction is never below 0 (x - left and span have the same sign), so
    // truncating it is its floor.
    int Of(double x) const
    {
        if (x < low || x > high)
            return -1;
        const double fraction = (x - left) / span;
        return std::min(static_cast<int>(fraction * count), count - 1);
    }
    // The columns [low, high] that points with x in [minX, maxX] can fall
    // in; false when none.
    bool Reach(double minX, double maxX, int& lowColumn, int& highColumn) const
    {
        if (maxX < low || minX > high)
            return false;
        const int a = Of(std::max(minX, low));
        const int b = Of(std::min(maxX, high));
        lowColumn = std::min(a, b);
        highColumn = std::max(a, b);
        return true;
    }
};

std::vector<ColumnSpan> PointSummary::Trace(double left, double right, int columns, spectrel::WorkerPool* pool) const
{
    return std::move(TraceTogether({this}, left, right, columns, pool).front());
}

std::vector<std::vector<ColumnSpan>> PointSummary::TraceTogether(const std::vector<const PointSummary*>& summaries,
                                                                 double left, double right, int columns,
                                                                 spectrel::WorkerPool* pool,
                                                                 const std::function<void()>& meanwhile)
{
    std::vector<std::vector<ColumnSpan>> traces(summaries.size());
    // `meanwhile` once, whichever way the trace goes.
    bool ranMeanwhile = false;
    const std::function<void()> once = [&] {
        if (!ranMeanwhile && meanwhile) {
            ranMeanwhile = true;
            meanwhile();
        }
    };
    if (columns <= 0 || left == right) {
        once();
        return traces;
    }
    // Per summary: its columns and the bins across an edge found for it.
    std::vector<std::vector<Bin>> bins(summaries.size(), std::vector<Bin>(static_cast<std::size_t>(columns)));
    std::vector<std::vector<std::uint64_t>> edges(summaries.size());
    std::vector<Columns> wholes;
    for (std::size_t s = 0; s < summaries.size(); ++s)
        wholes.push_back({left, right - left, columns, std::min(left, right), std::max(left, right),
                          std::abs(right - left) / columns * kPlacedWhole, bins[s].data(), 0, &edges[s]});
    if (pool && pool->Threads() > 1) {
        TraceShared(summaries, wholes, *pool, once);
    } else {
        for (std::size_t s = 0; s < summaries.size(); ++s)
            summaries[s]->TraceAlone(wholes[s]);
    }
    once();
    for (std::size_t s = 0; s < summaries.size(); ++s)
        for (int column = 0; column < columns; ++column) {
            const Bin& bin = bins[s][static_cast<std::size_t>(column)];
            if (bin.count == 0)
                continue;
            const double middle = left + (column + 0.5) * wholes[s].span / columns;
            traces[s].push_back({column, bin.count == 1 ? bin.minX : middle, bin.minY, bin.maxY, bin.count});
        }
    return traces;
}

void PointSummary::TraceAlone(Columns& whole) const
{
    if (m_levels.empty())
        return;
    const std::size_t top = m_levels.size() - 1;
    for (std::uint64_t bin = 0; bin < m_levels[top].size(); ++bin)
        TraceBin(top, bin, whole);
    TraceEdges(*whole.edges, 0, whole.edges->size(), whole);
}

// The traces shared among a pool's threads, in one round: the summaries'
// bins from the top down until there are enough that overlap the range to
// hand out (those in one column added on the way, those across an edge
// found on the way read in slices), then their subtrees, each part walking
// its subtrees and then reading the bins across an edge that they hold.
// Each part adds to columns of its own, only those its bins reach, added
// up at the end.
void PointSummary::TraceShared(const std::vector<const PointSummary*>& summaries, std::vector<Columns>& wholes,
                               spectrel::WorkerPool& pool, const std::function<void()>& meanwhile)
{
    struct Node {
        std::size_t summary;
        std::size_t level;
        std::uint64_t bin;
    };
    const std::size_t threads = pool.Threads();
    std::vector<Node> frontier;
    for (std::size_t s = 0; s < summaries.size(); ++s) {
        const std::vector<Bins>& levels = summaries[s]->m_levels;
        for (std::uint64_t bin = 0; !levels.empty() && bin < levels.back().size(); ++bin)
            frontier.push_back({s, levels.size() - 1, bin});
    }
    while (!frontier.empty() && frontier.size() < kSubtreesPerThread * threads) {
        std::vector<Node> below;
        for (const Node& node : frontier) {
            const PointSummary& summary = *summaries[node.summary];
            if (summary.Place(node.level, node.bin, wholes[node.summary]) == Placed::split)
                for (std::uint64_t child = node.bin * kFanOut; child < summary.ChildrenEnd(node.level, node.bin);
                     ++child)
                    below.push_back({node.summary, node.level - 1, child});
        }
        frontier = std::move(below);
    }
    // A narrow range's few bins across an edge, found on the way down, take
    // less time on this thread than waking the others.
    std::size_t edgesFound = 0;
    for (const Columns& whole : wholes)
        edgesFound += whole.edges->size();
    if (frontier.empty() && edgesFound < kLeastEdgesToShare) {
        for (std::size_t s = 0; s < summaries.size(); ++s)
            summaries[s]->TraceEdges(*wholes[s].edges, 0, wholes[s].edges->size(), wholes[s]);
        return;
    }
    // More bins across an edge found on the way down are read in slices of
    // their own, handed out first: they are the longest parts.
    struct Slice {
        std::size_t summary;
        std::size_t first;
        std::size_t end;
    };
    std::vector<Slice> slices;
    for (std::size_t s = 0; s < summaries.size(); ++s) {
        const std::size_t found = wholes[s].edges->size();
        const std::size_t count = std::clamp<std::size_t>(found / kLeastEdgesPerPart, 1, threads * kPartsPerThread);
        for (std::size_t k = 0; found > 0 && k < count; ++k)
            slices.push_back({s, found * k / count, found * (k + 1) / count});
    }
    // In more parts than threads, so that a thread held up (by another
    // program on its core) leaves its share to the others.
    const std::size_t parts = std::min(threads * kPartsPerThread, frontier.size());
    // The parts hold about as much work each: subtrees differ in it many
    // times over (one series' bins read point by point, another's added
    // whole), so they are shared out by what Work expects of them.
    std::vector<std::uint64_t> work(frontier.size() + 1, 0);
    for (std::size_t i = 0; i < frontier.size(); ++i) {
        const Node& node = frontier[i];
        work[i + 1] = work[i] + summaries[node.summary]->Work(node.level, node.bin, wholes[node.summary]);
    }
    const auto partStart = [&](std::size_t k) {
        if (k == parts)
            return frontier.size();
        const auto at = std::lower_bound(work.begin(), work.end(), work.back() * k / parts);
        return static_cast<std::size_t>(at - work.begin());
    };
    // [part]: the columns it added to, of one summary each.
    struct Own {
        std::size_t summary;
        int first;
        std::vector<Bin> bins;
    };
    std::vector<std::vector<Own>> owns(slices.size() + parts);
    // The part's columns of summary `s` that the points of `extent` (the
    // part's bins merged) can fall in.
    const auto own = [&](std::size_t part, std::size_t s, const Bin& extent, std::vector<std::uint64_t>* edges) {
        int low = 0;
        int high = -1;  // none
        if (extent.count == 0 || !wholes[s].Reach(extent.minX, extent.maxX, low, high))
            high = low - 1;
        Own& added = owns[part].emplace_back(Own {s, low, std::vector<Bin>(static_cast<std::size_t>(high - low + 1))});
        Columns columns = wholes[s];
        columns.bins = added.bins.data();
        columns.first = low;
        columns.edges = edges;
        return columns;
    };
    pool.Run(
        slices.size() + parts,
        [&](std::size_t k, std::size_t) {
            if (k < slices.size()) {
                const Slice& slice = slices[k];
                const std::size_t s = slice.summary;
                const PointSummary& summary = *summaries[s];
                Bin extent {};
                for (std::size_t e = slice.first; e < slice.end; ++e)
                    extent.Merge(summary.m_levels[0][(*wholes[s].edges)[e]]);
                Columns columns = own(k, s, extent, nullptr);
                summary.TraceEdges(*wholes[s].edges, slice.first, slice.end, columns);
                return;
            }
            const std::size_t part = k;
            k -= slices.size();
            const std::size_t first = partStart(k);
            const std::size_t end = partStart(k + 1);
            for (std::size_t i = first; i < end;) {
                // The part's run of nodes of one summary.
                const std::size_t s = frontier[i].summary;
                const PointSummary& summary = *summaries[s];
                std::size_t runEnd = i;
                Bin extent {};
                for (; runEnd < end && frontier[runEnd].summary == s; ++runEnd)
                    extent.Merge(summary.m_levels[frontier[runEnd].level][frontier[runEnd].bin]);
                std::vector<std::uint64_t> edges;
                Columns columns = own(part, s, extent, &edges);
                for (; i < runEnd; ++i)
                    summary.TraceBin(frontier[i].level, frontier[i].bin, columns);
                summary.TraceEdges(edges, 0, edges.size(), columns);
            }
        },
        meanwhile);
    for (const std::vector<Own>& part : owns)
        for (const Own& added : part)
            for (std::size_t c = 0; c < added.bins.size(); ++c)
                wholes[added.summary].At(added.first + static_cast<int>(c)).Merge(added.bins[c]);
}

std::uint64_t PointSummary::Work(std::size_t level, std::uint64_t bin, const Columns& columns) const
{
    const Bin& summary = m_levels[level][bin];
    const double width = summary.maxX - summary.minX;
    const double within = std::max(0.0, std::min(summary.maxX, columns.high) - std::max(summary.minX, columns.low));
    // Down the levels until the bins are narrow enough to be added whole,
    // or are the base's: the bins placed on the way, the share of them in
    // the range.
    double binWidth = width;
    double bins = 1;
    for (std::size_t below = level; below > 0 && binWidth > columns.placedWhole; --below) {
        binWidth /= kFanOut;
        bins *= kFanOut;
    }
    const double share = width > 0 ? within / width : 1;
    double work = kPlaceCost * bins * share;
    // Base bins still wider: those across a column's edge, about one per
    // edge, are read point by point.
    if (binWidth > columns.placedWhole) {
        const double edges = within / (std::abs(columns.span) / columns.count) + 1;
        work += std::min(static_cast<double>(summary.count), edges * static_cast<double>(m_binPoints));
    }
    return static_cast<std::uint64_t>(work) + 1;
}

std::uint64_t PointSummary::ChildrenEnd(std::size_t level, std::uint64_t bin) const
{
    return std::min<std::uint64_t>(m_levels[level - 1].size(), (bin + 1) * kFanOut);
}

PointSummary::Placed PointSummary::Place(std::size_t level, std::uint64_t bin, Columns& columns) const
{
    const Bin& summary = m_levels[level][bin];
    if (summary.count == 0 || summary.maxX < columns.low || summary.minX > columns.high)
        return Placed::outside;
    // A narrow bin goes to the column of its middle, which is also the
    // column of both its ends when they share one.
    if (summary.maxX - summary.minX <= columns.placedWhole) {
        if (const int middle = columns.Of(summary.minX + (summary.maxX - summary.minX) / 2); middle >= 0)
            columns.At(middle).Merge(summary);
        return Placed::added;
    }
    const int first = columns.Of(summary.minX);
    if (first >= 0 && first == columns.Of(summary.maxX)) {
        columns.At(first).Merge(summary);
        return Placed::added;
    }
    if (level == 0) {
        columns.edges->push_back(bin);
        return Placed::added;
    }
    return Placed::split;
}

void PointSummary::TraceBin(std::size_t level, std::uint64_t bin, Columns& columns) const
{
    if (Place(level, bin, columns) != Placed::split)
        return;
    for (std::uint64_t child = bin * kFanOut; child < ChildrenEnd(level, bin); ++child)
        TraceBin(level - 1, child, columns);
}

void PointSummary::TraceEdges(const std::vector<std::uint64_t>& edges, std::size_t first, std::size_t end,
                              const Columns& columns) const
{
    PointReader reader;
    SpectrumPoint points[LineVisitor::kBatchLines];
    const auto take = [&](const std::string_view* lines, std::size_t count) {
        for (std::uint64_t read = reader.ReadBatch(lines, count, points); read != 0; read &= read - 1) {
            const SpectrumPoint& point = points[std::countr_zero(read)];
            if (const int column = columns.Of(point.x); column >= 0)
                columns.At(column).Add(point);
        }
    };
    // Bins next to each other are walked as one.
    for (std::size_t k = first; k < end;) {
        std::size_t next = k + 1;
        while (next < end && edges[next] == edges[next - 1] + 1)
            ++next;
        WalkLineBatches(*m_lines, edges[k] * m_binPoints * m_stride, BinEnd(edges[next - 1]) * m_stride, m_stride,
                        take);
        k = next;
    }
}

// A nearest-point search: the best so far, squared pixel distance.
struct PointSummary::Search {
    double x = 0;
    double y = 0;
    double xPerPixel = 1;
    double yPerPixel = 1;
    double best = 0;
    NearestPoint found;

    double Distance(double dx, double dy) const
    {
        const double px = dx / xPerPixel;
        const double py = dy / yPerPixel;
        return px * px + py * py;
    }
    double DistanceTo(const Bin& bin) const
    {
        const double dx = std::max({0.0, bin.minX - x, x - bin.maxX});
        const double dy = std::max({0.0, bin.minY - y, y - bin.maxY});
        return Distance(dx, dy);
    }
};

NearestPoint PointSummary::Nearest(double x, double y, double xPerPixel, double yPerPixel, double radius) const
{
    Search search {x, y, std::abs(xPerPixel), std::abs(yPerPixel), radius * radius, {}};
    if (m_levels.empty() || search.xPerPixel == 0 || search.yPerPixel == 0)
        return {};
    const std::size_t top = m_levels.size() - 1;
    for (std::uint64_t bin = 0; bin < m_levels[top].size(); ++bin)
        SearchBin(top, bin, search);
    return search.found;
}

void PointSummary::SearchBin(std::size_t level, std::uint64_t bin, Search& search) const
{
    const Bin& summary = m_levels[level][bin];
    if (summary.count == 0 || search.DistanceTo(summary) > search.best)
        return;
    if (level == 0) {
        ForEachPoint(bin, [&](std::uint64_t line, const SpectrumPoint& point) {
            const double distance = search.Distance(point.x - search.x, point.y - search.y);
            if (distance < search.best || (distance == search.best && !search.found.found)) {
                search.best = distance;
                search.found = {true, line, point};
            }
        });
        return;
    }
    // The nearer children first, so that the farther ones are passed over.
    const std::uint64_t begin = bin * kFanOut;
    const std::uint64_t end = std::min<std::uint64_t>(m_levels[level - 1].size(), begin + kFanOut);
    std::vector<std::pair<double, std::uint64_t>> children;
    for (std::uint64_t child = begin; child < end; ++child)
        children.emplace_back(search.DistanceTo(m_levels[level - 1][child]), child);
    std::sort(children.begin(), children.end());
    for (const auto& [distance, child] : children)
        SearchBin(level - 1, child, search);
}

PointSummary::LineSpan PointSummary::LinesWithin(double low, double high) const
{
    LineSpan span;
    if (m_levels.empty())
        return span;
    const std::size_t top = m_levels.size() - 1;
    const auto bins = static_cast<std::uint64_t>(m_levels[top].size());
    for (std::uint64_t bin = 0; bin < bins && !span.found; ++bin)
        span.found = FindEdge(top, bin, low, high, true, span.first);
    for (std::uint64_t bin = bins; bin-- > 0;)
        if (FindEdge(top, bin, low, high, false, span.last))
            break;
    return span;
}

bool PointSummary::FindEdge(std::size_t level, std::uint64_t bin, double low, double high, bool first,
                            std::uint64_t& line) const
{
    const Bin& summary = m_levels[level][bin];
    if (summary.count == 0 || summary.maxX < low || summary.minX > high)
        return false;
    if (level == 0) {
        bool found = false;
        ForEachPoint(bin, [&](std::uint64_t at, const SpectrumPoint& point) {
            if (point.x < low || point.x > high || (found && first))
                return;
            found = true;
            line = at;
        });
        return found;
    }
    const std::uint64_t begin = bin * kFanOut;
    const std::uint64_t end = std::min<std::uint64_t>(m_levels[level - 1].size(), begin + kFanOut);
    if (first) {
        for (std::uint64_t child = begin; child < end; ++child)
            if (FindEdge(level - 1, child, low, high, true, line))
                return true;
        return false;
    }
    for (std::uint64_t child = end; child-- > begin;)
        if (FindEdge(level - 1, child, low, high, false, line))
            return true;
    return false;
}
