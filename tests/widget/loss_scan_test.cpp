// The plot window's loss scan on its own: its threads, all at the lowest
// priority, find the figures of one pass; a new request never waits for
// the scan it cancels, whose result never comes.

#include "support/app_fixture.h"

#include "app/loss_scan.h"
#include "app/plot_series.h"
#include "plot/loss_chunks.h"
#include "plot/spectrum_reading.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <future>
#include <limits>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::chrono::milliseconds kDeadline {kEventDeadlineMs};
// Lines at the end that a summary reads to find where a part ends.
constexpr std::uint64_t kSummaryEnd = 4 * PointSummary::kBinLines;

// Lines that note who reads them: each thread's id, niceness and policy; that can
// hold their readers at a gate; and that can hold the readers of the lines
// from `pairFrom` on (but the last few, where the summary finds the part's
// end) until two threads read them.
class WatchedLines : public SeriesLines {
public:
    explicit WatchedLines(int count)
    {
        for (int i = 0; i < count; ++i)
            m_lines.push_back(i % 997 == 5 ? "not a point"
                                           : std::to_string(4000 - 0.01 * i) + " " +
                                                 std::to_string(std::sin(i * 0.01) + 1e-3 * (i % 7)));
    }
    std::uint64_t Count() const override { return m_lines.size(); }
    std::string_view Line(std::uint64_t index) const override
    {
        std::unique_lock lock(m_mutex);
        ++m_reads;
        if (m_watching) {
            m_readers.insert(::gettid());
            m_niceness.insert(::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid())));
            m_policies.insert(::sched_getscheduler(0));
        }
        if (index >= m_pairFrom && index + kSummaryEnd < m_lines.size() && !m_alone) {
            m_pair.insert(::gettid());
            m_changed.notify_all();
            // No second thread by then: one reads alone, and no longer waits.
            m_alone = !m_changed.wait_for(lock, kDeadline, [this] { return m_pair.size() > 1; });
        }
        ++m_waiting;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
        --m_waiting;
        return m_lines[index];
    }

    void Watch(std::uint64_t pairFrom)
    {
        const std::lock_guard lock(m_mutex);
        m_watching = true;
        m_pairFrom = pairFrom;
    }
    void Close()
    {
        const std::lock_guard lock(m_mutex);
        m_open = false;
    }
    void Open()
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    bool WaitForAReaderAtTheGate()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kDeadline, [this] { return m_waiting > 0; });
    }
    std::set<pid_t> Readers() const
    {
        const std::lock_guard lock(m_mutex);
        return m_readers;
    }
    std::set<int> Niceness() const
    {
        const std::lock_guard lock(m_mutex);
        return m_niceness;
    }
    std::set<int> Policies() const
    {
        const std::lock_guard lock(m_mutex);
        return m_policies;
    }
    std::uint64_t Reads() const
    {
        const std::lock_guard lock(m_mutex);
        return m_reads;
    }

private:
    std::vector<std::string> m_lines;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    mutable std::set<pid_t> m_readers;
    mutable std::set<int> m_niceness;
    mutable std::set<int> m_policies;
    mutable std::set<pid_t> m_pair;
    mutable bool m_alone = false;
    mutable int m_waiting = 0;
    mutable std::uint64_t m_reads = 0;
    bool m_watching = false;
    std::uint64_t m_pairFrom = std::numeric_limits<std::uint64_t>::max();
    bool m_open = true;
};

// The results a scan hands back, waited for as they come.
class Results {
public:
    LossScan::Done Taker()
    {
        return [this](LossResult result) {
            const std::lock_guard lock(m_mutex);
            m_results.push_back(std::move(result));
            m_came.notify_all();
        };
    }
    bool WaitFor(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        return m_came.wait_for(lock, kDeadline, [&] { return m_results.size() >= count; });
    }
    std::vector<LossResult> Taken()
    {
        const std::lock_guard lock(m_mutex);
        return m_results;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_came;
    std::vector<LossResult> m_results;
};

// Waits for `count` results while the scan goes on reading. Its threads
// run at the idle policy, so on a busy machine (under valgrind, beside a
// build) they may take any time; a scan that reads no line for a
// deadline, past the one a reader may wait for a second, is hung.
bool WaitWhileReading(Results& results, const WatchedLines& lines, std::size_t count)
{
    for (std::uint64_t before = lines.Reads();;) {
        if (results.WaitFor(count))
            return true;
        const std::uint64_t now = lines.Reads();
        if (now == before)
            return false;
        before = now;
    }
}

// Several chunks of the span on every thread there is.
constexpr int kLines = 60000;

TEST(LossScan, ItsThreadsAllGiveWayAndFindTheFiguresOfOnePass)
{
    WatchedLines lines(kLines);
    const PointSummary all(lines, 1, SummaryThreads());
    // From the second chunk on (past the kept lines after the first, which
    // the scan's own thread measures alone), the lines wait for a second
    // thread to read them.
    const std::uint64_t second = LossChunkLines(kLines, SummaryThreads()) + 128;
    lines.Watch(SummaryThreads() > 1 ? second : kLines);
    Results results;
    LossScan scan(lines, all, results.Taker());
    const LossRequest request {all.MinX(), all.MaxX(), 100};
    scan.Start(request);
    ASSERT_TRUE(WaitWhileReading(results, lines, 1));
    scan.Cancel();

    EXPECT_EQ(lines.Niceness(), std::set<int>({19}));
    // The idle policy: a waking thread of the window takes the core at once.
    EXPECT_EQ(lines.Policies(), std::set<int>({SCHED_IDLE}));
    if (SummaryThreads() > 1) {
        EXPECT_GT(lines.Readers().size(), 1u);
    }
    SpectrumRequest one;
    for (int every = 1; every <= LossScan::kMostEvery; ++every)
        one.lossIntervals.push_back(every);
    one.lossIntervals.push_back(100);
    SpectrumLineReader reader(one);
    for (std::uint64_t line = 0; line < lines.Count(); ++line)
        reader.Add(lines.Line(line));
    const SpectrumReading reading = reader.End();
    const LossResult got = results.Taken().front();
    EXPECT_EQ(got.minY, reading.all.MinY());
    EXPECT_EQ(got.maxY, reading.all.MaxY());
    ASSERT_EQ(got.losses.size(), reading.losses.size());
    for (const ThinningLoss& want : reading.losses) {
        const ThinningLoss* loss = got.For(want.every);
        ASSERT_NE(loss, nullptr) << want.every;
        EXPECT_EQ(loss->kept, want.kept) << want.every;
        EXPECT_EQ(loss->compared, want.compared) << want.every;
        EXPECT_EQ(loss->largest, want.largest) << want.every;
        EXPECT_EQ(loss->largestAtX, want.largestAtX) << want.every;
        // The squares summed chunk by chunk round otherwise (loss_sum.h).
        EXPECT_NEAR(loss->rms, want.rms,
                    want.rms * static_cast<double>(want.compared) * std::numeric_limits<double>::epsilon())
            << want.every;
    }
}

TEST(LossScan, ANewRequestNeverWaitsForTheScanItCancels)
{
    WatchedLines lines(kLines);
    const PointSummary all(lines, 1, SummaryThreads());
    Results results;
    LossScan scan(lines, all, results.Taker());
    lines.Close();
    scan.Start({all.MinX(), all.MaxX(), 16});
    ASSERT_TRUE(lines.WaitForAReaderAtTheGate());
    // The first scan's threads are held at the gate; the next request
    // starts all the same.
    const LossRequest next {all.MinX(), all.MaxX(), 7};
    auto started = std::async(std::launch::async, [&] { scan.Start(next); });
    const bool returned = started.wait_for(kDeadline) == std::future_status::ready;
    lines.Open();
    ASSERT_TRUE(returned);
    ASSERT_TRUE(WaitWhileReading(results, lines, 1));
    scan.Cancel();
    const std::vector<LossResult> taken = results.Taken();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken.front().request.every, 7);
}

}  // namespace
