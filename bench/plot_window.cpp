// The plot window of a huge document beside a small one (never a test):
// the document's load time, the time to the plot window's first picture,
// the repaint at several zooms (a repaint of the part shown, and the first
// paint after a zoom, which traces it anew) and its ratio to the small
// one's, and the summary's memory beside the document's.
//
//   spectrel-bench-plot HUGE_FILE SMALL_FILE
//
// Runs offscreen with a profile folder of its own. Each file is brought
// into the same page cache state before it is opened (its pages dropped
// and read back, as bench/common.sh does), and the load average stands
// beside the figures, on standard output.

#include "app/plot_picture.h"
#include "app/plot_series.h"
#include "app/plot_view.h"
#include "app/spectrel_app.h"
#include "app/spectrel_doc.h"
#include "framework/base/dialog_result.h"
#include "framework/ui/application/ui_hooks.h"
#include "framework/ui/frames/mdi_child_wnd.h"
#include "framework/ui/frames/mdi_frame_wnd.h"
#include "res/resource_ids.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// Resident memory of this process in bytes.
double Resident()
{
    std::ifstream statm("/proc/self/statm");
    double pages = 0;
    double resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

class Quiet : public spectrel::UiHooks {
public:
    int ShowMessage(const CString&, const CString& text) override
    {
        std::fprintf(stderr, "%s\n", text.GetString());
        return IDOK;
    }
};

struct Opened {
    CSpectrelDoc* document = nullptr;
    CPlotView* view = nullptr;
    double load = 0;
    double firstPicture = 0;
    double documentBytes = 0;
};

// Drops the file's pages and reads it back once: every run opens it from
// the same page cache.
void Settle(const char* path)
{
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    std::vector<char> buffer(1 << 20);
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
}

// The one-minute load average.
std::string LoadAverage()
{
    std::ifstream loadavg("/proc/loadavg");
    std::string first;
    loadavg >> first;
    return first;
}

Opened Open(const char* path)
{
    Settle(path);
    Opened opened;
    const double before = Resident();
    const Clock::time_point start = Clock::now();
    opened.document = dynamic_cast<CSpectrelDoc*>(theApp.OpenDocumentFile(path));
    QApplication::processEvents();
    opened.load = Seconds(start);
    opened.documentBytes = Resident() - before;
    if (!opened.document)
        return opened;
    const Clock::time_point plot = Clock::now();
    auto* frame = dynamic_cast<CMDIFrameWnd*>(theApp.GetMainWnd());
    if (frame)
        frame->OnCommand(ID_WINDOW_NEW_PLOT);
    CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
    opened.view = child ? dynamic_cast<CPlotView*>(child->GetActiveView()) : nullptr;
    if (opened.view) {
        child->GetSubWindow()->resize(1000, 700);
        opened.view->GetWidget()->repaint();
    }
    opened.firstPicture = Seconds(plot);
    return opened;
}

// The seconds of each of `runs` calls of `act`, added to `times`.
template <class Act>
void Time(int runs, std::vector<double>& times, Act&& act)
{
    for (int i = 0; i < runs; ++i) {
        const Clock::time_point start = Clock::now();
        act();
        times.push_back(Seconds(start));
    }
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Median seconds of `runs` calls of `act`.
template <class Act>
double Median(int runs, Act&& act)
{
    std::vector<double> times;
    Time(runs, times, act);
    return Median(std::move(times));
}

// The view's window on top, so that every repaint draws the whole window,
// shown at a zoom of 0.8^(10 depth) about the middle.
void ShowAt(CPlotView* view, int depth)
{
    QWidget* widget = view->GetWidget();
    if (auto* child = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame()))
        child->GetSubWindow()->mdiArea()->setActiveSubWindow(child->GetSubWindow());
    QApplication::processEvents();
    QTest::keyClick(widget, Qt::Key_Home);
    for (int i = 0; i < depth; ++i)
        for (int k = 0; k < 10; ++k)
            QTest::keyClick(widget, Qt::Key_Plus);  // 0.8^10 = 1/9.3 per depth
    widget->repaint();
}

// Repaint and re-trace times of both windows at zooms of 1, 1/9, ... of the
// whole width: a repaint of the part shown, and the first paint after a
// zoom, which traces it anew. The two windows take turns in blocks of
// rounds, so that both are timed on the machine as it is then.
void Repaints(CPlotView* small, CPlotView* huge)
{
    constexpr int kBlocks = 4;
    constexpr int kRounds = 6;
    for (int depth = 0; depth <= 6; ++depth) {
        std::vector<double> repaints[2];
        std::vector<double> retraces[2];
        for (int block = 0; block < kBlocks; ++block) {
            for (int which = 0; which < 2; ++which) {
                CPlotView* view = which == 0 ? small : huge;
                QWidget* widget = view->GetWidget();
                ShowAt(view, depth);
                Time(kRounds, repaints[which], [&] { widget->repaint(); });
                for (int round = 0; round < kRounds; ++round) {
                    Time(1, retraces[which], [&] {
                        QTest::keyClick(widget, Qt::Key_Plus);
                        widget->repaint();
                    });
                    Time(1, retraces[which], [&] {
                        QTest::keyClick(widget, Qt::Key_Minus);
                        widget->repaint();
                    });
                }
            }
        }
        const double zoom = std::pow(1 / 0.8, 10.0 * depth);
        for (int which = 0; which < 2; ++which)
            std::printf("%-6s zoom 1/%-9.0f repaint %8.3f ms  after a zoom %8.3f ms\n", which == 0 ? "small" : "huge",
                        zoom, Median(repaints[which]) * 1e3, Median(retraces[which]) * 1e3);
        std::printf("huge / small at 1/%.0f: after a zoom %.2f\n", zoom, Median(retraces[1]) / Median(retraces[0]));
    }
}

// The traces alone, without a window, at the zooms Repaints takes.
void Traces(const char* name, const PlotSeries& series)
{
    const double left = series.All().MaxX();
    const double right = series.All().MinX();
    const double middle = (left + right) / 2;
    constexpr int kColumns = 900;
    for (int depth = 0; depth <= 6; ++depth) {
        const double half = (right - left) / 2 * std::pow(0.8, 10.0 * depth);
        const AxisSpan span {middle - half, middle + half};
        const double trace = Median(11, [&] { PlotPicture::Trace(series, span, kColumns); });
        std::printf("%-6s zoom 1/%-9.0f trace %8.3f ms\n", name, std::pow(1 / 0.8, 10.0 * depth), trace * 1e3);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: spectrel-bench-plot HUGE_FILE SMALL_FILE\n");
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char folder[] = "/tmp/spectrel-bench-plot-XXXXXX";
    if (::mkdtemp(folder)) {
        ::setenv("HOME", folder, 1);
        ::setenv("XDG_CONFIG_HOME", (std::string(folder) + "/config").c_str(), 1);
    }
    QApplication application(argc, argv);
    Quiet quiet;
    spectrel::UiHooks& previous = theApp.SetUiHooks(quiet);
    theApp.SetCommandLine({"spectrel"});
    theApp.LoadSysPolicies();
    int status = 1;
    if (theApp.InitInstance()) {
        theApp.GetMainWnd()->GetWidget()->resize(1280, 900);
        const Opened small = Open(argv[2]);
        const Opened huge = Open(argv[1]);
        if (small.view && huge.view) {
            status = 0;
            std::printf("load average %s\n", LoadAverage().c_str());
            std::printf("small: load %.3f s, first picture %.3f s\n", small.load, small.firstPicture);
            std::printf("huge:  load %.3f s, first picture %.3f s (%.2f of the load)\n", huge.load, huge.firstPicture,
                        huge.firstPicture / huge.load);
            const double summary = static_cast<double>(huge.view->Series()->MemoryBytes());
            std::printf("huge:  document %.0f MB resident, summary %.1f MB (%.2f %%)\n", huge.documentBytes / 1e6,
                        summary / 1e6, 100 * summary / huge.documentBytes);
            const Clock::time_point build = Clock::now();
            PlotSeries again(*huge.document);
            std::printf("huge:  the summaries built again alone: %.3f s\n", Seconds(build));
            for (const int every : {1, 2, 4, 64, 16}) {
                const Clock::time_point kept = Clock::now();
                again.KeepEvery(every);
                const double seconds = Seconds(kept);
                std::printf("huge:  N = %2d: kept trace summed up in %.3f s, summaries %.1f MB (%.2f %%)\n", every,
                            seconds, static_cast<double>(again.MemoryBytes()) / 1e6,
                            100 * static_cast<double>(again.MemoryBytes()) / huge.documentBytes);
            }
            // The chart's losses of the whole spectrum, measured meanwhile.
            const Clock::time_point losses = Clock::now();
            while (!huge.view->Loss())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
            std::printf("huge:  the loss chart's figures %.3f s after the summaries\n", Seconds(losses));
            std::printf("load average %s\n", LoadAverage().c_str());
            Traces("small", *small.view->Series());
            Traces("huge", again);
            Repaints(small.view, huge.view);
        }
    }
    theApp.ExitInstance();
    theApp.SetUiHooks(previous);
    std::filesystem::remove_all(folder);
    return status;
}
