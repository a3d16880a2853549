#include "loss_scan.h"

#include "plot/spectrum_reading.h"

#include <algorithm>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

namespace {

// Lines between two looks at the cancel flag.
constexpr std::uint64_t kCancelCheck = 4096;
// The scheduling priority of a scan's threads: the lowest.
constexpr int kNiceness = 19;

}  // namespace

const ThinningLoss* LossResult::For(int every) const
{
    for (const ThinningLoss& loss : losses)
        if (loss.every == every)
            return &loss;
    return nullptr;
}

LossScan::LossScan(const SeriesLines& lines, const PointSummary& all, Done done)
    : m_lines(lines), m_all(all), m_done(std::move(done))
{
}

LossScan::~LossScan()
{
    Cancel();
}

void LossScan::Cancel()
{
    for (Run& run : m_runs) {
        *run.cancel = true;
        run.thread.join();
    }
    m_runs.clear();
}

void LossScan::Reap()
{
    std::erase_if(m_runs, [](Run& run) {
        if (!*run.ended)
            return false;
        run.thread.join();
        return true;
    });
}

void LossScan::Start(const LossRequest& request)
{
    for (Run& run : m_runs)
        *run.cancel = true;
    Reap();
    Run run;
    run.thread = std::thread([this, request, cancel = run.cancel, ended = run.ended] {
        // The scan and the parsing threads it starts (which inherit this)
        // give way to the UI thread: the window never waits for them.
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kNiceness);
        LossResult result;
        if (Measure(m_lines, m_all, request, *cancel, result))
            m_done(std::move(result));
        *ended = true;
    });
    m_runs.push_back(std::move(run));
}

bool LossScan::Measure(const SeriesLines& lines, const PointSummary& all, const LossRequest& request,
                       const std::atomic<bool>& cancel, LossResult& result)
{
    result.request = request;
    SpectrumRequest measure;
    measure.keepEvery = std::max(request.every, 1);
    for (int every = 1; every <= kMostEvery; ++every)
        measure.lossIntervals.push_back(every);
    if (measure.keepEvery > kMostEvery)
        measure.lossIntervals.push_back(measure.keepEvery);
    const PointSummary::LineSpan span = all.LinesWithin(request.lowX, request.highX);
    if (!span.found)
        return !cancel;
    // The kept lines on either side of the part anchor its thinned line.
    const auto reach = static_cast<std::uint64_t>(std::max(measure.keepEvery, kMostEvery));
    const std::uint64_t first = span.first > reach ? span.first - reach : 0;
    const std::uint64_t end = std::min(lines.Count(), span.last + reach + 1);
    measure.window = {first, request.lowX, request.highX};
    SpectrumLineReader reader(measure);
    for (std::uint64_t line = first; line < end; ++line) {
        if ((line - first) % kCancelCheck == 0 && cancel)
            break;
        reader.Add(lines.Line(line));
    }
    const SpectrumReading reading = reader.End();
    if (cancel)
        return false;
    result.losses = reading.losses;
    result.minY = reading.all.MinY();
    result.maxY = reading.all.MaxY();
    return true;
}
