// Printing and previewing cost by document size: a 100-line and a
// 46-million-line document (about 600,000 pages), and the spectrum file of
// SPECTREL_BENCH_SPECTRUM as the program loads it. "Preview" makes the
// preview window over the view and renders it once (the first pages
// shown); "Print" prints pages 1-3, and "PrintLast" the last three pages,
// into a PDF. Pages are drawn on demand and a page finds its lines by
// index, so each should cost the same for both documents.

#include "app/spectrel_doc.h"
#include "spectrum_file.h"
#include "spectrum_rows.h"
#include "app/spectrel_view.h"
#include "framework/ui/frames/create_context.h"
#include "framework/ui/printing/print_info.h"
#include "framework/ui/printing/print_preview.h"
#include "framework/ui/printing/printer_dc.h"
#include "framework/ui/printing/qt_print_device.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMdiSubWindow>
#include <QPrinter>

#include <memory>
#include <string>

namespace {

struct PrintFixture {
    std::unique_ptr<CSpectrelDoc> document = std::make_unique<CSpectrelDoc>();
    std::unique_ptr<CSpectrelView> view;
    QPrinter printer {QPrinter::HighResolution};

    // `rows` of -1: the lines of the spectrum file (spectrum_file.h).
    explicit PrintFixture(std::int64_t rows)
    {
        if (rows >= 0)
            AddSpectrumRows(document->m_dataLines, rows);
        else
            LoadSpectrumFile(*document);
        document->m_nLineCount = static_cast<int>(document->m_dataLines.GetSize().Get() + 1);
        CCreateContext context;
        context.m_pCurrentDoc = document.get();
        view.reset(dynamic_cast<CSpectrelView*>(RUNTIME_CLASS(CSpectrelView)->CreateObject()));
        view->Create(nullptr, nullptr, &context);
        printer.setOutputFileName(QDir::temp().filePath(QStringLiteral("spectrel-bench-print.pdf")));
    }
    ~PrintFixture() { view.reset(); }

    std::unique_ptr<CPrintInfo> BegunInfo()
    {
        auto info = std::make_unique<CPrintInfo>();
        info->m_pPrinter = &printer;
        info->m_nNumPreviewPages = 2;
        CPrinterDC dc(&printer);
        view->OnBeginPrinting(&dc, info.get());
        return info;
    }
};

std::unique_ptr<PrintFixture> g_fixture;
std::int64_t g_rows = -1;

PrintFixture& Fixture(std::int64_t rows)
{
    if (g_rows != rows) {
        g_fixture.reset();
        g_fixture = std::make_unique<PrintFixture>(rows);
        g_rows = rows;
    }
    return *g_fixture;
}

void Preview(benchmark::State& state)
{
    PrintFixture& fixture = Fixture(state.range(0));
    QImage image(1000, 800, QImage::Format_RGB32);
    for (auto _ : state) {
        QMdiSubWindow subWindow;
        subWindow.setWidget(fixture.view->GetWidget());
        subWindow.resize(image.size());
        auto* preview = new spectrel::PrintPreview(*fixture.view, fixture.BegunInfo(), &subWindow);
        subWindow.render(&image);
        state.counters["pages"] = static_cast<double>(preview->GetPageCount());
        preview->Close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        subWindow.setWidget(nullptr);
    }
}

void PrintPages(benchmark::State& state, bool last)
{
    PrintFixture& fixture = Fixture(state.range(0));
    for (auto _ : state) {
        std::unique_ptr<CPrintInfo> info = fixture.BegunInfo();
        spectrel::QtPrintDevice device(fixture.printer);
        device.StartDoc("bench", CString());
        const std::uint32_t first = last ? std::max<std::uint32_t>(info->GetMaxPage(), 3) - 2 : 1;
        for (std::uint32_t page = first; page < first + 3; ++page) {
            info->m_nCurPage = page;
            info->m_rectDraw = {0, 0, device.GetDC().GetDeviceCaps(HORZRES), device.GetDC().GetDeviceCaps(VERTRES)};
            device.StartPage();
            fixture.view->OnPrint(&device.GetDC(), info.get());
            device.EndPage();
        }
        device.EndDoc([] { return false; });
    }
}

void Print(benchmark::State& state)
{
    PrintPages(state, false);
}

void PrintLast(benchmark::State& state)
{
    PrintPages(state, true);
}

// -1: the spectrum file, as the program loads it (an empty document where
// SPECTREL_BENCH_SPECTRUM is unset).
BENCHMARK(Preview)->Arg(100)->Arg(46'000'000)->Arg(-1)->Unit(benchmark::kMillisecond);
BENCHMARK(Print)->Arg(100)->Arg(46'000'000)->Arg(-1)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintLast)->Arg(100)->Arg(46'000'000)->Arg(-1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_fixture.reset();
    return 0;
}
