#include "loss_scan.h"

#include "plot_series.h"

#include "plot/loss_chunks.h"

#include <algorithm>
#include <exception>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

namespace {

// The scheduling priority of a scan's threads: the lowest.
constexpr int kNiceness = 19;

// The scan's threads give way to the UI thread and the trace pool: the
// window never waits for them. The idle policy is what makes a waking
// thread of normal priority take the core at once; a nice thread keeps it
// to the end of its time slice, a few milliseconds, which a trace of the
// pool's threads would wait out.
void GiveWay()
{
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kNiceness);
    const sched_param none {};
    ::sched_setscheduler(0, SCHED_IDLE, &none);
}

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
        GiveWay();
        try {
            LossResult result;
            if (Measure(m_lines, m_all, request, *cancel, result))
                m_done(std::move(result));
        } catch (const std::exception&) {
            // No memory for the chunks: the chart stays empty, the window
            // goes on.
        }
        *ended = true;
    });
    m_runs.push_back(std::move(run));
}

bool LossScan::Measure(const SeriesLines& lines, const PointSummary& all, const LossRequest& request,
                       const std::atomic<bool>& cancel, LossResult& result)
{
    result.request = request;
    const int every = std::max(request.every, 1);
    LossSpan span;
    for (int interval = 1; interval <= kMostEvery; ++interval)
        span.intervals.push_back(interval);
    if (every > kMostEvery)
        span.intervals.push_back(every);
    const PointSummary::LineSpan within = all.LinesWithin(request.lowX, request.highX);
    if (!within.found)
        return !cancel;
    // The kept lines on either side of the part anchor its thinned line.
    const auto reach = static_cast<std::uint64_t>(std::max(every, kMostEvery));
    span.first = within.first > reach ? within.first - reach : 0;
    span.end = std::min(lines.Count(), within.last + reach + 1);
    span.lowX = request.lowX;
    span.highX = request.highX;
    const unsigned threads = SummaryThreads();
    LossPart whole;
    if (!MeasureLosses(lines, span, LossChunkLines(span.end - span.first, threads), threads, cancel, whole, GiveWay))
        return false;
    result.losses = whole.Losses(span);
    result.minY = whole.minY;
    result.maxY = whole.maxY;
    return true;
}
