#include "loss_chunks.h"

#include "point_reader.h"
#include "thinning_error.h"

#include "framework/base/lines/chunk_runner.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>

namespace {

// Lines between two looks at the cancel flag.
constexpr std::size_t kCancelCheck = 8192;
// A chunk's lines: a thread costs about as much as measuring a few
// thousand; a chunk's points should stay in the core's cache while each
// interval walks them.
constexpr std::uint64_t kLeastChunkLines = 4096;
constexpr std::uint64_t kMostChunkLines = 1 << 16;

// The point of data line `line`, or null.
const SpectrumPoint* PointOf(const SeriesLines& lines, std::uint64_t line, SpectrumPoint& point)
{
    return ReadPoint(lines.Line(line), point) ? &point : nullptr;
}

// A chunk's lines read as points, one entry per line (null: no point).
struct ChunkPoints {
    std::vector<SpectrumPoint> points;
    std::vector<const SpectrumPoint*> of;
};

// The threads' ChunkPoints, each handed from chunk to chunk: a thread's
// memory is taken once, not once per chunk (which would map and unmap
// pages all the time, slowing every thread of the program).
class PointsPool {
public:
    std::unique_ptr<ChunkPoints> Take()
    {
        const std::lock_guard lock(m_mutex);
        if (m_free.empty())
            return std::make_unique<ChunkPoints>();
        std::unique_ptr<ChunkPoints> points = std::move(m_free.back());
        m_free.pop_back();
        return points;
    }
    void Give(std::unique_ptr<ChunkPoints> points)
    {
        const std::lock_guard lock(m_mutex);
        m_free.push_back(std::move(points));
    }

private:
    std::mutex m_mutex;
    std::vector<std::unique_ptr<ChunkPoints>> m_free;
};

// Reads the chunk's lines as points, and their ordinate's range; false
// when cancelled.
bool ReadChunk(const SeriesLines& lines, std::uint64_t begin, std::uint64_t stop, const std::atomic<bool>& cancel,
               ChunkPoints& chunk, LossPart& part)
{
    const auto count = static_cast<std::size_t>(stop - begin);
    std::vector<SpectrumPoint>& points = chunk.points;
    std::vector<const SpectrumPoint*>& of = chunk.of;
    points.resize(count);
    of.resize(count);
    PointReader reader;
    for (std::size_t k = 0; k < count; ++k) {
        if (k % kCancelCheck == 0 && cancel)
            return false;
        of[k] = reader.Read(lines.Line(begin + k), points[k]) ? &points[k] : nullptr;
        if (!of[k])
            continue;
        const double y = points[k].y;
        part.minY = part.anyPoint ? std::min(part.minY, y) : y;
        part.maxY = part.anyPoint ? std::max(part.maxY, y) : y;
        part.anyPoint = true;
    }
    return true;
}

// One interval over the chunk: the kept line before it (when the span
// holds it), the chunk's lines, the kept line after it (the same), only
// the chunk's counted.
bool MeasureInterval(const SeriesLines& lines, const LossSpan& span, std::uint64_t begin, std::uint64_t stop, int every,
                     const std::vector<const SpectrumPoint*>& of, const std::atomic<bool>& cancel, LossSum& sum)
{
    const auto interval = static_cast<std::uint64_t>(every);
    const std::uint64_t before = begin / interval * interval;
    const bool anchorBefore = before < begin && before >= span.first;
    ThinningError error(every, {anchorBefore ? before : begin, span.lowX, span.highX, begin, stop});
    SpectrumPoint anchor;
    if (anchorBefore) {
        error.Add(PointOf(lines, before, anchor));
        error.Pass(begin - before - 1);
    }
    for (std::size_t k = 0; k < of.size(); k += kCancelCheck) {
        if (cancel)
            return false;
        error.AddRun(of.data() + k, std::min<std::size_t>(kCancelCheck, of.size() - k));
    }
    const std::uint64_t after = (stop - 1) / interval * interval + interval;
    if (after < span.end) {
        error.Pass(after - stop);
        error.Add(PointOf(lines, after, anchor));
    }
    sum = error.Sum();
    return true;
}

// Measures the chunk of `span`'s lines [begin, stop) into `part`; false
// when `cancel` was set meanwhile.
bool MeasureChunk(const SeriesLines& lines, const LossSpan& span, std::uint64_t begin, std::uint64_t stop,
                  const std::atomic<bool>& cancel, ChunkPoints& chunk, LossPart& part)
{
    part.sums.resize(span.intervals.size());
    if (!ReadChunk(lines, begin, stop, cancel, chunk, part))
        return false;
    for (std::size_t i = 0; i < span.intervals.size(); ++i)
        if (!MeasureInterval(lines, span, begin, stop, span.intervals[i], chunk.of, cancel, part.sums[i]))
            return false;
    return true;
}

}  // namespace

void LossPart::Append(const LossPart& later)
{
    sums.resize(std::max(sums.size(), later.sums.size()));
    for (std::size_t i = 0; i < later.sums.size(); ++i)
        sums[i].Append(later.sums[i]);
    if (!later.anyPoint)
        return;
    minY = anyPoint ? std::min(minY, later.minY) : later.minY;
    maxY = anyPoint ? std::max(maxY, later.maxY) : later.maxY;
    anyPoint = true;
}

std::vector<ThinningLoss> LossPart::Losses(const LossSpan& span) const
{
    std::vector<ThinningLoss> losses;
    for (std::size_t i = 0; i < span.intervals.size() && i < sums.size(); ++i)
        losses.push_back(sums[i].Result(span.intervals[i]));
    return losses;
}

std::uint64_t LossChunkLines(std::uint64_t lines, unsigned threads)
{
    const std::uint64_t share = (lines + std::max(threads, 1u) - 1) / std::max(threads, 1u);
    return std::clamp(share, kLeastChunkLines, kMostChunkLines);
}

bool MeasureLosses(const SeriesLines& lines, const LossSpan& span, std::uint64_t chunkLines, unsigned threads,
                   const std::atomic<bool>& cancel, LossPart& whole, const std::function<void()>& starting)
{
    whole = {};
    whole.sums.resize(span.intervals.size());
    if (span.end <= span.first)
        return !cancel;
    const std::uint64_t step = std::max<std::uint64_t>(chunkLines, 1);
    const std::uint64_t count = (span.end - span.first + step - 1) / step;
    std::vector<LossPart> parts(static_cast<std::size_t>(count));
    PointsPool pool;
    const auto measure = [&](std::size_t k) {
        if (cancel)
            throw spectrel::ChunkCancelled();
        if (starting)
            starting();
        const std::uint64_t begin = span.first + k * step;
        std::unique_ptr<ChunkPoints> chunk = pool.Take();
        if (!MeasureChunk(lines, span, begin, std::min(span.end, begin + step), cancel, *chunk, parts[k]))
            throw spectrel::ChunkCancelled();
        pool.Give(std::move(chunk));
    };
    // The first chunk on this thread alone: a request soon replaced (a
    // zoom step by step) starts no other thread.
    try {
        measure(0);
    } catch (const spectrel::ChunkCancelled&) {
        return false;
    }
    spectrel::RunChunks(parts.size() - 1, threads, [&](std::size_t k) { measure(k + 1); });
    if (cancel)
        return false;
    for (const LossPart& part : parts)
        whole.Append(part);
    return true;
}
