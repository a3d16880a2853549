#include "spectrum_reading.h"

#include "line_batch.h"
#include "parse_pipeline.h"

#include "core/data_lines.h"

#include <memory>
#include <utility>

namespace {

// Takes the data lines in file order into the reading: the sketches, the
// unreadable count, the losses.
class Tally {
public:
    Tally(SpectrumReading& reading, const SpectrumRequest& request)
        : m_reading(reading), m_keepEvery(static_cast<std::uint64_t>(request.keepEvery)),
          m_untilKept((m_keepEvery - request.window.firstLine % m_keepEvery) % m_keepEvery)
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

    void End()
    {
        for (const ThinningError& error : m_errors)
            m_reading.losses.push_back(error.Result());
    }

private:
    void TakeIntoSketches(const LineBatch& batch)
    {
        const SpectrumPoint* point = batch.Points().data();
        std::uint64_t at = batch.FirstLine();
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
    std::vector<ThinningError> m_errors;
};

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
