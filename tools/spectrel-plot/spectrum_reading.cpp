#include "spectrum_reading.h"

#include "tools/common/watched_file.h"

#include "line_batch.h"
#include "parse_pipeline.h"

#include "core/data_lines.h"
#include "framework/base/archive.h"

#include <memory>

namespace {

// Reads of 64 KiB, as the converter's.
constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

namespace {

// Takes the data lines in file order into the reading: the sketches, the
// unreadable count, the losses.
class Tally {
public:
    Tally(SpectrumReading& reading, const ReadingRequest& request)
        : m_reading(reading), m_keepEvery(static_cast<std::uint64_t>(request.keepEvery))
    {
        for (int every : request.lossIntervals)
            m_errors.emplace_back(every);
    }

    void Take(const LineBatch& batch)
    {
        const SpectrumPoint* point = batch.Points().data();
        std::uint64_t at = batch.FirstLine();
        for (LineBatch::Kind kind : batch.Kinds()) {
            const bool read = kind == LineBatch::Kind::point;
            if (read) {
                m_reading.all.Add(*point);
                if (at % m_keepEvery == 0)
                    m_reading.kept.Add(*point);
            } else if (kind == LineBatch::Kind::unreadable && m_reading.unreadable++ == 0) {
                m_reading.firstUnreadable = at;
            }
            for (ThinningError& error : m_errors)
                error.Add(at, read ? point : nullptr);
            point += read ? 1 : 0;
            ++at;
        }
    }

    void End()
    {
        for (const ThinningError& error : m_errors)
            m_reading.losses.push_back(error.Result());
    }

private:
    SpectrumReading& m_reading;
    std::uint64_t m_keepEvery;
    std::vector<ThinningError> m_errors;
};

// Copies the data lines into batches: the first is read on this thread;
// once an input fills one, the rest go through a pipeline of parsing
// threads, started then so that small files start none.
class Batcher {
public:
    explicit Batcher(Tally& tally) : m_tally(tally) {}

    void Add(std::string_view line)
    {
        m_batch->Append(line);
        ++m_lines;
        if (!m_batch->IsFull())
            return;
        if (!m_pipeline)
            m_pipeline = std::make_unique<ParsePipeline>(ParseWorkers(),
                                                         [this](const LineBatch& batch) { m_tally.Take(batch); });
        else
            m_pipeline->Submit();
        if (m_batch == &m_first) {
            // The first batch is parsed here while the workers start.
            m_first.Parse();
            m_tally.Take(m_first);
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
        m_first.Parse();
        m_tally.Take(m_first);
    }

private:
    Tally& m_tally;
    std::uint64_t m_lines = 0;
    LineBatch m_first;
    LineBatch* m_batch = &m_first;
    std::unique_ptr<ParsePipeline> m_pipeline;
};

}  // namespace

SpectrumReading ReadSpectrum(CFile& file, const ReadingRequest& request)
{
    SpectrumReading reading;
    HeaderScan header;
    CWatchedFile watched(file, [&](std::string_view bytes) {
        if (!header.Done())
            header.Take(bytes);
        if (request.watch)
            request.watch(bytes);
    });
    Tally tally(reading, request);
    Batcher batcher(tally);
    CArchive ar(&watched, CArchive::load, kBufferSize);
    ForEachDataLine(ar, [&](std::string_view line) { batcher.Add(line); });
    batcher.End();
    tally.End();
    reading.dataLines = batcher.Lines();
    reading.labels = header.Labels();
    return reading;
}
