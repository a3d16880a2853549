#pragma once
// LossScan: the losses of thinning over the part of a spectrum a plot
// shows, for every interval from 1 to kMostEvery and the document's own N,
// measured off the UI thread by the plot library (the figures
// `spectrel-plot --error` prints), in chunks of lines on the threads a
// summary is built on, all at the lowest priority. A new request cancels
// the one running; the result comes back through `done`, called on the
// scan's thread. A cancelled scan winds down on its own threads, so that a
// new request never waits for it.

#include "plot/point_summary.h"
#include "plot/thinning_error.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

struct LossRequest {
    double lowX = 0;
    double highX = 0;
    int every = 16;  // the document's N
};

struct LossResult {
    LossRequest request;
    std::vector<ThinningLoss> losses;  // for 1 .. kMostEvery, then N when it is larger
    double minY = 0;                   // the ordinate's range over the part
    double maxY = 0;

    // The loss for interval `every`, or null.
    const ThinningLoss* For(int every) const;
};

class LossScan {
public:
    static constexpr int kMostEvery = 64;
    using Done = std::function<void(LossResult result)>;

    // `lines` and `all` must outlive the scan.
    LossScan(const SeriesLines& lines, const PointSummary& all, Done done);
    ~LossScan();
    LossScan(const LossScan&) = delete;
    LossScan& operator=(const LossScan&) = delete;

    // Cancels the scan running, if any, and starts one for `request`.
    void Start(const LossRequest& request);
    // Cancels every scan and waits for their threads.
    void Cancel();

    // Measures on this thread and the ones it starts, joined before it
    // returns; false when `cancel` was set before the end.
    static bool Measure(const SeriesLines& lines, const PointSummary& all, const LossRequest& request,
                        const std::atomic<bool>& cancel, LossResult& result);

private:
    const SeriesLines& m_lines;
    const PointSummary& m_all;
    Done m_done;
    struct Run {
        std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
        std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);
        std::thread thread;
    };
    // Joins the cancelled runs that have ended.
    void Reap();

    std::vector<Run> m_runs;  // the last one is current
};
