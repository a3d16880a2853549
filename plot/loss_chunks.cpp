#include "loss_chunks.h"

#include "thinning_error.h"

#include "framework/base/lines/chunk_runner.h"

#include <algorithm>
#include <cstddef>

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

// Reads the chunk's lines as points, one entry per line (null: no point),
// and their ordinate's range; false when cancelled.
bool ReadChunk(const SeriesLines& lines, std::uint64_t begin, std::uint64_t stop, const std::atomic<bool>& cancel,
               std::vector<SpectrumPoint>& points, std::vector<const SpectrumPoint*>& of, LossPart& part)
{
    const auto count = static_cast<std::size_t>(stop - begin);
    points.resize(count);
    of.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        if (k % kCancelCheck == 0 && cancel)
            return false;
        of[k] = PointOf(lines, begin + k, points[k]);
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

bool MeasureLossChunk(const SeriesLines& lines, const LossSpan& span, std::uint64_t begin, std::uint64_t stop,
                      const std::atomic<bool>& cancel, LossPart& part)
{
    part = {};
    part.sums.resize(span.intervals.size());
    std::vector<SpectrumPoint> points;
    std::vector<const SpectrumPoint*> of;
    if (!ReadChunk(lines, begin, stop, cancel, points, of, part))
        return false;
    for (std::size_t i = 0; i < span.intervals.size(); ++i)
        if (!MeasureInterval(lines, span, begin, stop, span.intervals[i], of, cancel, part.sums[i]))
            return false;
    return true;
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
    spectrel::RunChunks(parts.size(), threads, [&](std::size_t k) {
        if (cancel)
            throw spectrel::ChunkCancelled();
        if (starting)
            starting();
        const std::uint64_t begin = span.first + k * step;
        if (!MeasureLossChunk(lines, span, begin, std::min(span.end, begin + step), cancel, parts[k]))
            throw spectrel::ChunkCancelled();
    });
    if (cancel)
        return false;
    for (const LossPart& part : parts)
        whole.Append(part);
    return true;
}
