#include "plot_series.h"

#include "spectrel_doc.h"

#include "framework/base/files/cfile.h"
#include "framework/base/lines/thread_count.h"

#include <algorithm>

namespace {

// The head of a file read for its labels: the header is short; a file
// without a marker this far in has no labels worth reading on.
constexpr std::size_t kHeadBytes = 1 << 20;
constexpr std::size_t kReadBytes = 64 * 1024;

}  // namespace

std::uint64_t DocumentLines::Count() const
{
    return static_cast<std::uint64_t>(m_lines.GetSize().Get());
}

std::string_view DocumentLines::Line(std::uint64_t index) const
{
    // Each thread keeps its own place in the list: summaries and the loss
    // scan read it on several threads at once.
    thread_local std::size_t lastBlock = 0;
    return m_lines.ViewAt(spectrel::LineIndex(static_cast<std::int64_t>(index)), lastBlock);
}

void DocumentLines::Walk(std::uint64_t first, std::uint64_t end, std::uint64_t stride, LineVisitor& visitor) const
{
    const auto index = [](std::uint64_t line) { return spectrel::LineIndex(static_cast<std::int64_t>(line)); };
    LineBatcher batcher(visitor);
    m_lines.ForEachNth(index(first), index(std::min(end, Count())),
                       spectrel::LineCount(static_cast<std::int64_t>(stride)),
                       [&batcher](std::string_view line) { batcher.Add(line); });
}

// As many as a parallel load takes (SPECTREL_THREADS, else the machine's).
unsigned SummaryThreads()
{
    return static_cast<unsigned>(spectrel::DefaultThreadCount());
}

HeaderLabels ReadHeaderLabels(const std::string& path)
{
    HeaderScan scan;
    CFile file;
    if (path.empty() || !file.Open(CString(path.c_str()), CFile::modeRead))
        return {};
    std::string buffer(kReadBytes, '\0');
    try {
        for (std::size_t read = 0; read < kHeadBytes && !scan.Done();) {
            const std::size_t got = file.Read(buffer.data(), buffer.size());
            if (got == 0)
                break;
            scan.Take(std::string_view(buffer.data(), got));
            read += got;
        }
    } catch (const CException&) {
        return scan.Labels();
    }
    return scan.Labels();
}

PlotSeries::PlotSeries(const CSpectrelDoc& document)
    : m_lines(document.m_dataLines), m_labels(ReadHeaderLabels(document.GetPathName().GetString())),
      m_pool(std::make_unique<spectrel::WorkerPool>(SummaryThreads()))
{
    m_every = std::max(document.m_nKeepEvery, 1);
    if (m_every == 1)
        m_all = PointSummary(m_lines, 1, SummaryThreads());
    else
        PointSummary::SumUpTogether(m_lines, static_cast<std::uint64_t>(m_every), SummaryThreads(), m_all, m_kept);
}

void PlotSeries::KeepEvery(int every)
{
    if (every < 1 || every == m_every)
        return;
    m_kept = every == 1 ? PointSummary() : PointSummary(m_lines, static_cast<std::uint64_t>(every), SummaryThreads());
    m_every = every;
}

std::string PlotSeries::XLabel() const
{
    return XAxisLabel(m_labels.xUnits);
}

std::string PlotSeries::YLabel() const
{
    return YAxisLabel(m_labels.yUnits, m_all.MinY(), m_all.MaxY());
}
