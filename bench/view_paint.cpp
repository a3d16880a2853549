// Repaint cost of the data view: a 100-line and a 46-million-line document,
// and the spectrum file of SPECTREL_BENCH_SPECTRUM as the program loads it,
// each scrolled to its end and painted into an image of the same size. The
// view draws only the rows that meet the painted area, so both should cost
// about the same. Then 30 rows of which the first is 100 bytes to 100 MB
// long: only the start of a row that can show is decoded and drawn, so
// these too should cost about the same.

#include "app/spectrel_doc.h"
#include "spectrum_file.h"
#include "spectrum_rows.h"
#include "app/spectrel_view.h"
#include "framework/ui/frames/create_context.h"

#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

struct ViewFixture {
    std::unique_ptr<CSpectrelDoc> document = std::make_unique<CSpectrelDoc>();
    std::unique_ptr<CSpectrelView> view;
    QImage image {kWidth, kHeight, QImage::Format_RGB32};

    // `rows` of -1: the lines of the spectrum file (spectrum_file.h).
    explicit ViewFixture(std::int64_t rows, std::size_t firstRowBytes = 0)
    {
        if (firstRowBytes > 0)
            document->m_dataLines.Add(std::string(firstRowBytes, '7'));
        if (rows >= 0)
            AddSpectrumRows(document->m_dataLines, rows);
        else
            LoadSpectrumFile(*document);
        document->m_nLineCount = static_cast<int>(document->m_dataLines.GetSize().Get() + 1);
        CCreateContext context;
        context.m_pCurrentDoc = document.get();
        view.reset(dynamic_cast<CSpectrelView*>(RUNTIME_CLASS(CSpectrelView)->CreateObject()));
        view->Create(nullptr, nullptr, &context);
        view->GetWidget()->resize(kWidth, kHeight);
        view->GetWidget()->show();
        QApplication::processEvents();
        view->OnInitialUpdate();
        view->ScrollToPosition({0, INT64_MAX});
        QApplication::processEvents();
    }
    ~ViewFixture()
    {
        view.reset();  // leaves the document before it goes
    }

    void Paint()
    {
        auto* area = static_cast<QAbstractScrollArea*>(view->GetWidget());
        area->viewport()->render(&image);
    }
};

// One document at a time: the large one takes about a gigabyte.
std::unique_ptr<ViewFixture> g_fixture;
std::int64_t g_fixtureRows = -1;

void RepaintAtEnd(benchmark::State& state)
{
    const std::int64_t rows = state.range(0);
    if (rows < 0 && !std::getenv(kSpectrumVariable)) {
        state.SkipWithError("no spectrum file: set SPECTREL_BENCH_SPECTRUM");
        return;
    }
    if (g_fixtureRows != rows) {
        g_fixture.reset();
        g_fixture = std::make_unique<ViewFixture>(rows);
        g_fixtureRows = rows;
    }
    ViewFixture* fixture = g_fixture.get();
    for (auto _ : state)
        fixture->Paint();
    state.counters["scroll_y"] = static_cast<double>(fixture->view->GetScrollPosition().y);
    state.counters["extent_y"] = static_cast<double>(fixture->view->GetTotalSize().cy);
}

// -1: the spectrum file, as the program loads it.
BENCHMARK(RepaintAtEnd)->Arg(100)->Arg(46'000'000)->Arg(-1)->Unit(benchmark::kMicrosecond);

void RepaintWithALongRow(benchmark::State& state)
{
    ViewFixture fixture(29, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        fixture.Paint();
}

BENCHMARK(RepaintWithALongRow)->Arg(100)->Arg(10'000'000)->Arg(100'000'000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_fixture.reset();
    return 0;
}
