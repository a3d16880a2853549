#include "spectrum_reading.h"

#include "line_batch.h"
#include "parse_pipeline.h"

#include "core/data_lines.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

// The header is read in blocks of this size, as the tool's reads.
constexpr std::size_t kHeaderBlock = 64 * 1024;

// Takes the data lines in file order into the reading: the sketches, the
// unreadable count, the losses.
class Tally {
public:
    Tally(SpectrumReading& reading, const SpectrumRequest& request, std::function<void(std::uint64_t)> progress = {})
        : m_reading(reading), m_keepEvery(static_cast<std::uint64_t>(request.keepEvery)),
          m_untilKept((m_keepEvery - request.window.firstLine % m_keepEvery) % m_keepEvery),
          m_progress(std::move(progress))
    {
        for (int every : request.lossIntervals)
            m_errors.emplace_back(every, request.window);
    }

    // Takes a batch into the reading: its sketches, then each loss. The
    // parts may run on threads of their own, each taking batches in order.
    std::vector<ParsePipeline::Consume> Parts()
    {
        std::vector<ParsePipeline::Consume> parts {[this](const LineBatch& batch) { TakeIntoSketches(batch); }};
        for (ThinningError& error : m_errors)
            parts.emplace_back([&error](const LineBatch& batch) { TakeIntoLoss(batch, error); });
        return parts;
    }

    // The data lines taken so far.
    std::uint64_t Lines() const { return m_at; }
    // Where the whole sketch's bins lie, for the threads that sum ranges.
    const LayoutBoard& Board() const { return m_board; }

    void End()
    {
        for (const ThinningError& error : m_errors)
            m_reading.losses.push_back(error.Result());
    }

private:
    void TakeIntoSketches(const LineBatch& batch)
    {
        if (batch.Range().read)
            TakeRangeIntoSketches(batch);
        else
            TakeLinesIntoSketches(batch);
        if (m_progress && batch.Range().read)
            m_progress(batch.Range().end - batch.Range().begin);
    }

    // A range's batch comes summed: its unreadable lines counted, its
    // points in the whole sketch's bins (the layout then posted for the
    // next ones), and only the kept lines looked at one by one.
    void TakeRangeIntoSketches(const LineBatch& batch)
    {
        const std::uint64_t lines = batch.Lines();
        if (batch.Unreadable() > 0 && m_reading.unreadable == 0)
            m_reading.firstUnreadable = m_at + batch.FirstUnreadable();
        m_reading.unreadable += batch.Unreadable();
        m_reading.all.AddPart(batch.Part(), batch.Points());
        const SeriesSketch::Layout layout = m_reading.all.CurrentLayout();
        if (!(layout == m_posted)) {
            m_board.Post(layout);
            m_posted = layout;
        }
        // Data lines 0, N, 2N, ... are kept: the first here is m_untilKept lines on.
        const std::vector<std::uint32_t>& pointOf = batch.PointOfLine();
        std::uint64_t j = m_untilKept;
        for (; j < lines; j += m_keepEvery)
            if (pointOf[j] != LineBatch::kNoPoint)
                m_reading.kept.Add(batch.Points()[pointOf[j]]);
        m_untilKept = j - lines;
        m_at += lines;
    }

    void TakeLinesIntoSketches(const LineBatch& batch)
    {
        const SpectrumPoint* point = batch.Points().data();
        std::uint64_t& at = m_at;
        for (LineBatch::Kind kind : batch.Kinds()) {
            // Data lines 0, N, 2N, ... are kept, counted down.
            const bool kept = m_untilKept == 0;
            m_untilKept = kept ? m_keepEvery - 1 : m_untilKept - 1;
            if (kind == LineBatch::Kind::point) {
                m_reading.all.Add(*point);
                if (kept)
                    m_reading.kept.Add(*point);
                ++point;
            } else if (kind == LineBatch::Kind::unreadable && m_reading.unreadable++ == 0) {
                m_reading.firstUnreadable = at;
            }
            ++at;
        }
    }

    static void TakeIntoLoss(const LineBatch& batch, ThinningError& error)
    {
        const SpectrumPoint* point = batch.Points().data();
        for (LineBatch::Kind kind : batch.Kinds()) {
            const bool read = kind == LineBatch::Kind::point;
            error.Add(read ? point : nullptr);
            point += read ? 1 : 0;
        }
    }

    SpectrumReading& m_reading;
    std::uint64_t m_keepEvery;
    std::uint64_t m_untilKept;
    std::uint64_t m_at = 0;  // data lines taken
    std::function<void(std::uint64_t)> m_progress;
    std::vector<ThinningError> m_errors;
    LayoutBoard m_board;
    SeriesSketch::Layout m_posted;
};

// The header's labels from the bytes before the data lines.
HeaderLabels ScanHeader(const spectrel::ReadAt& read, std::uint64_t end)
{
    HeaderScan header;
    std::string block(kHeaderBlock, '\0');
    for (std::uint64_t at = 0; at < end && !header.Done();) {
        const std::size_t n =
            read(block.data(), static_cast<std::size_t>(std::min<std::uint64_t>(kHeaderBlock, end - at)),
                 spectrel::ByteOffset(static_cast<spectrel::ByteOffset::Raw>(at)));
        if (n == 0)
            break;
        header.Take(std::string_view(block.data(), n));
        at += n;
    }
    return header.Labels();
}

// Hands the data lines' byte ranges to parsing threads, each range read
// and parsed in place by one of them; a file of one range is read here and
// starts none.
void ReadRanges(const spectrel::ReadAt& read, DataBounds bounds, std::uint64_t rangeBytes, Tally& tally)
{
    const std::vector<ParsePipeline::Consume> parts = tally.Parts();
    const std::uint64_t step = std::max<std::uint64_t>(rangeBytes, 1);
    auto rangeAt = [&](std::uint64_t begin) {
        return LineBatch::ByteRange {&read, bounds, begin, begin + std::min(step, bounds.size - begin), &tally.Board()};
    };
    if (bounds.size - bounds.start <= step) {
        LineBatch batch;
        batch.SetRange(rangeAt(bounds.start));
        batch.Parse();
        for (const ParsePipeline::Consume& part : parts)
            part(batch);
        return;
    }
    ParsePipeline pipeline(RangeWorkers(parts.size()), parts);
    for (std::uint64_t begin = bounds.start; begin < bounds.size; begin += step) {
        pipeline.Next(0).SetRange(rangeAt(begin));
        pipeline.Submit();
    }
    pipeline.Finish();
}

// Copies the data lines into batches: the first is read on this thread;
// once an input fills one, the rest go through a pipeline of parsing
// threads, started then so that small files start none.
class Batcher {
public:
    explicit Batcher(Tally& tally) : m_parts(tally.Parts()) {}

    void Add(std::string_view line)
    {
        m_batch->Append(line);
        ++m_lines;
        if (!m_batch->IsFull())
            return;
        if (!m_pipeline) {
            m_pipeline = std::make_unique<ParsePipeline>(ParseWorkers(), m_parts);
            // The first batch is taken here while the threads start.
            TakeHere();
        } else {
            m_pipeline->Submit();
        }
        m_batch = &m_pipeline->Next(m_lines);
    }

    std::uint64_t Lines() const { return m_lines; }

    void End()
    {
        if (m_pipeline) {
            m_pipeline->Submit();
            m_pipeline->Finish();
            return;
        }
        TakeHere();
    }

private:
    void TakeHere()
    {
        m_first.Parse();
        for (const ParsePipeline::Consume& part : m_parts)
            part(m_first);
    }

    std::vector<ParsePipeline::Consume> m_parts;
    std::uint64_t m_lines = 0;
    LineBatch m_first;
    LineBatch* m_batch = &m_first;
    std::unique_ptr<ParsePipeline> m_pipeline;
};

}  // namespace

struct SpectrumLineReader::Parts {
    explicit Parts(const SpectrumRequest& request) : tally(reading, request), batcher(tally) {}

    SpectrumReading reading;
    Tally tally;
    Batcher batcher;
};

SpectrumLineReader::SpectrumLineReader(const SpectrumRequest& request) : m_parts(std::make_unique<Parts>(request)) {}

SpectrumLineReader::~SpectrumLineReader() = default;

void SpectrumLineReader::Add(std::string_view line)
{
    m_parts->batcher.Add(line);
}

SpectrumReading SpectrumLineReader::End()
{
    m_parts->batcher.End();
    m_parts->tally.End();
    m_parts->reading.dataLines = m_parts->batcher.Lines();
    return std::move(m_parts->reading);
}

SpectrumReading ReadSpectrumLines(CArchive& ar, const SpectrumRequest& request)
{
    SpectrumLineReader reader(request);
    ForEachDataLine(ar, [&](std::string_view line) { reader.Add(line); });
    return reader.End();
}

SpectrumReading ReadSpectrumRanges(const spectrel::ReadAt& read, std::uint64_t size, const RangeRequest& request)
{
    SpectrumReading reading;
    const std::optional<std::uint64_t> start =
        FindDataStart(read, size, std::max<std::uint64_t>(request.rangeBytes, 1));
    reading.labels = ScanHeader(read, start.value_or(size));
    if (request.progress)
        request.progress(start.value_or(size));
    Tally tally(reading, request, request.progress);
    if (start)
        ReadRanges(read, {*start, size}, request.rangeBytes, tally);
    tally.End();
    reading.dataLines = tally.Lines();
    return reading;
}
