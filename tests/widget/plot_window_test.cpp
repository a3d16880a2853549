// The plot window: Window > New Plot Window opens a window of the active
// document like the others, which draws its data lines as a spectrum with
// the every-N-th trace; navigation, the read-out, the loss and its chart;
// printing to a file. Offscreen; the real keys and wheel are in
// plot_window_x11_test.

#include "support/print_fixture.h"

#include "support/pdf_pages.h"

#include "cmemfile.h"

#include "app/loss_chart.h"
#include "app/plot_view.h"
#include "app/spectrel_doc.h"
#include "framework/base/standard_ids.h"
#include "framework/ui/application/doc_template.h"
#include "framework/ui/control_bars/tool_bar.h"
#include "framework/ui/frames/mdi_child_wnd.h"
#include "framework/ui/printing/print_preview.h"
#include "framework/ui/printing/print_services.h"
#include "plot/spectrum_reading.h"
#include "res/resource_ids.h"

#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <string>

namespace {

// The real print services, the Print dialog answered: print to the file
// named in it.
class FileChoosingServices : public spectrel::QtPrintServices {
public:
    bool RunPrintDialog(QPrinter& printer, CString& name, QWidget*) override
    {
        printer.setOutputFileName(dialogFile);
        name = CString();
        return true;
    }
    bool RunPrintSetupDialog(QPrinter&, CString&, QWidget*) override { return true; }
    QString dialogFile;
};

// A band on a sloping baseline: line i at x = 4000 - 2 i.
double Band(int i)
{
    const double x = 4000.0 - 2 * i;
    return 0.1 + 0.0001 * i + 0.8 * std::exp(-std::pow((x - 3000) / 60, 2));
}

class PlotWindowTest : public PrintFixture<FileChoosingServices> {
protected:
    // Opens a file of `count` band points (`extra` lines inserted at its
    // start) with a header; answers the document.
    CSpectrelDoc* Open(int count, const QByteArray& extra = {}, const char* name = "band")
    {
        QByteArray bytes = "##TITLE=Test band\n##XUNITS=1/CM\n##YUNITS=ABSORBANCE\n#DATA\n" + extra;
        for (int i = 0; i < count; ++i)
            bytes += QByteArray::number(4000.0 - 2 * i, 'f', 2) + " " + QByteArray::number(Band(i), 'f', 6) + "\n";
        m_path = m_dir.filePath(QString(name) + ".asc");
        QFile file(m_path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        m_bytes = bytes.toStdString();
        auto* document = dynamic_cast<CSpectrelDoc*>(theApp.OpenDocumentFile(m_path.toUtf8().constData()));
        ProcessEvents();
        return document;
    }
    CPlotView* OpenPlot()
    {
        Frame()->OnCommand(ID_WINDOW_NEW_PLOT);
        RunUntilIdle();
        CMDIChildWnd* child = ActiveChild();
        auto* view = child ? dynamic_cast<CPlotView*>(child->GetActiveView()) : nullptr;
        if (view) {
            child->GetSubWindow()->resize(900, 640);
            Paint(view);
        }
        return view;
    }
    // Opens a file as Open does and its plot window, and waits for the
    // window's first losses; null when any of it fails.
    CPlotView* OpenMeasured(int count, const QByteArray& extra = {})
    {
        if (!Open(count, extra))
            return nullptr;
        CPlotView* view = OpenPlot();
        return view && WaitForLoss(view) ? view : nullptr;
    }
    static QImage Paint(CPlotView* view) { return view->GetWidget()->grab().toImage(); }
    QStringList Captions() const
    {
        QStringList captions;
        for (CMDIChildWnd* child : Frame()->GetChildren())
            captions << child->GetWidget()->windowTitle();
        return captions;
    }
    std::size_t DocumentCount() const { return theApp.GetDocTemplates().front()->GetDocuments().size(); }
    static bool WaitForLoss(CPlotView* view)
    {
        return QTest::qWaitFor([view] { return view->Loss() != nullptr; }, kEventDeadlineMs);
    }
    // Pixels of a data point in the plot as last drawn.
    static QPointF PixelOf(const CPlotView* view, double x, double y)
    {
        const QRectF& plot = view->Drawn().plot;
        const AxisSpan& xs = view->Navigation().X();
        const AxisSpan& ys = view->Navigation().Y();
        return {plot.left() + (x - xs.from) / xs.Width() * plot.width(),
                plot.bottom() - (y - ys.from) / ys.Width() * plot.height()};
    }

    QTemporaryDir m_dir;
    QString m_path;
    std::string m_bytes;
};

TEST_F(PlotWindowTest, TheCommandIsOfferedAfterNewWindowOnTheToolbarWithItsPrompt)
{
    ASSERT_NE(Open(100), nullptr);
    const QList<QAction*> items = OpenPopup("&Window")->actions();
    qsizetype at = -1;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i]->text().startsWith("&New Window"))
            at = i;
    ASSERT_GE(at, 0);
    ASSERT_LT(at + 1, items.size());
    EXPECT_EQ(items[at + 1]->text(), "New &Plot Window");
    EXPECT_EQ(items[at + 1], FindAction(OpenPopup("&Window"), ID_WINDOW_NEW_PLOT));
    QAction* button = Frame()->GetToolBar().GetButtonAction(ID_WINDOW_NEW_PLOT);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), "New Plot Window");
    button->trigger();
    RunUntilIdle();
    EXPECT_NE(dynamic_cast<CPlotView*>(ActiveChild()->GetActiveView()), nullptr);
}

TEST_F(PlotWindowTest, APlotWindowIsAWindowOfTheDocumentLikeTheOthers)
{
    ASSERT_NE(Open(100), nullptr);
    CMDIChildWnd* data = ActiveChild();
    ASSERT_NE(OpenPlot(), nullptr);
    CMDIChildWnd* plot = ActiveChild();
    EXPECT_EQ(Captions(), QStringList({"band.asc:1", "band.asc:2"}));
    // The Window list names it; Tile gives it a tile as any other window.
    QStringList listed;
    for (QAction* action : OpenPopup("&Window")->actions())
        listed << action->text();
    EXPECT_TRUE(listed.contains("&2 band.asc:2")) << listed.join(", ").toStdString();
    Frame()->OnCommand(ID_WINDOW_TILE_HORZ);
    ProcessEvents();
    EXPECT_EQ(plot->GetSubWindow()->width(), data->GetSubWindow()->width());
    EXPECT_NE(plot->GetSubWindow()->y(), data->GetSubWindow()->y());
    // Closing the data window leaves the plot and the document; closing the
    // last window closes the document.
    data->GetWidget()->close();
    ProcessEvents();
    EXPECT_EQ(Captions(), QStringList({"band.asc"}));
    EXPECT_EQ(DocumentCount(), 1u);
    Frame()->OnCommand(ID_FILE_CLOSE);
    ProcessEvents();
    EXPECT_TRUE(Captions().isEmpty());
    EXPECT_EQ(DocumentCount(), 0u);
}

TEST_F(PlotWindowTest, TheKeptTracePassesThroughTheKeptPointsAndTheLegendCoversNone)
{
    CSpectrelDoc* document = Open(200);
    ASSERT_NE(document, nullptr);
    CPlotView* view = OpenPlot();
    ASSERT_NE(view, nullptr);
    const QImage image = Paint(view);
    ASSERT_TRUE(view->Drawn().marked);
    // Lines 0, 16, ..., 192 are kept and marked where their data puts them.
    const std::vector<PlotPoint>& kept = view->Drawn().keptPoints;
    ASSERT_EQ(kept.size(), 13u);
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const int line = static_cast<int>(k) * 16;
        const QPointF want = PixelOf(view, 4000.0 - 2 * line, std::round(Band(line) * 1e6) / 1e6);
        EXPECT_NEAR(kept[k].x, want.x(), 0.75) << line;
        EXPECT_NEAR(kept[k].y, want.y(), 0.75) << line;
        // The picture shows the orange trace there.
        const QColor colour = image.pixelColor(QPoint(static_cast<int>(want.x()), static_cast<int>(want.y())));
        EXPECT_GT(colour.red(), 150) << line;
        EXPECT_LT(colour.blue(), 120) << line;
    }
    // No point of either trace is under the legend.
    const PlotBox& legend = view->Drawn().legend;
    EXPECT_GT(legend.right - legend.left, 0);
    for (int i = 0; i < 200; ++i) {
        const QPointF at = PixelOf(view, 4000.0 - 2 * i, Band(i));
        EXPECT_FALSE(at.x() >= legend.left && at.x() <= legend.right && at.y() >= legend.top && at.y() <= legend.bottom)
            << i;
    }
    // The legend lies inside the plot area.
    const QRectF& plot = view->Drawn().plot;
    EXPECT_TRUE(plot.contains(QRectF(legend.left, legend.top, legend.right - legend.left, legend.bottom - legend.top)));

    // N changed as Preferences changes it: the kept trace at once.
    document->m_nKeepEvery = 8;
    document->UpdateAllViews(nullptr, 0, nullptr);
    Paint(view);
    EXPECT_EQ(view->Drawn().keptPoints.size(), 25u);

    // Every line kept: the whole trace serves for both, in no more memory.
    document->m_nKeepEvery = 1;
    document->UpdateAllViews(nullptr, 0, nullptr);
    Paint(view);
    EXPECT_EQ(view->Series()->Kept().Points(), 200u);
    EXPECT_EQ(view->Series()->MemoryBytes(), view->Series()->All().MemoryBytes());
    document->m_nKeepEvery = 3;
    document->UpdateAllViews(nullptr, 0, nullptr);
    Paint(view);
    EXPECT_EQ(view->Series()->Kept().Points(), 67u);
}

// A trace of many points per pixel column is drawn as its envelope: every
// point lies on the drawn trace (blue, or the orange kept trace over it),
// a repaint that changes nothing shows the same picture, and so does one
// after a zoom and back.
TEST_F(PlotWindowTest, ADenseTraceCoversEveryPointAndRepaintsTheSame)
{
    constexpr int kCount = 30000;
    CPlotView* view = OpenMeasured(kCount);
    ASSERT_NE(view, nullptr);
    const QImage image = Paint(view);
    const auto traceAt = [&image](int x, int y) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const QColor colour = image.pixelColor(x + dx, y + dy);
                if (colour.blue() - colour.red() > 60 || colour.red() - colour.blue() > 60)
                    return true;
            }
        return false;
    };
    for (int i = 0; i < kCount; i += 7) {
        const QPointF at = PixelOf(view, 4000.0 - 2 * i, std::round(Band(i) * 1e6) / 1e6);
        EXPECT_TRUE(traceAt(static_cast<int>(at.x()), static_cast<int>(std::lround(at.y())))) << i;
    }
    EXPECT_EQ(Paint(view), image);
    // A picture of another part leaves nothing of itself in the next one.
    QTest::keyClick(view->GetWidget(), Qt::Key_Plus);
    ASSERT_TRUE(WaitForLoss(view));
    EXPECT_NE(Paint(view), image);
    QTest::keyClick(view->GetWidget(), Qt::Key_Home);
    ASSERT_TRUE(WaitForLoss(view));
    EXPECT_EQ(Paint(view), image);
}

// The picture painted as the part shown is traced anew (its white laid
// down while the pool's threads trace) is the one painted from the traces
// once made: white where no trace is, pixel for pixel the same.
TEST_F(PlotWindowTest, APicturePaintedAsItIsTracedIsTheOnePaintedAfter)
{
    CPlotView* view = OpenMeasured(30000);
    ASSERT_NE(view, nullptr);
    for (const Qt::Key key : {Qt::Key_Plus, Qt::Key_Right, Qt::Key_Home}) {
        QTest::keyClick(view->GetWidget(), key);
        const QImage traced = Paint(view);
        const QImage after = Paint(view);
        EXPECT_EQ(traced.pixelColor(1, 1), QColor(Qt::white)) << key;
        EXPECT_EQ(traced, after) << key;
    }
}

TEST_F(PlotWindowTest, LinesThatAreNotTwoNumbersAreSkippedAndCounted)
{
    ASSERT_NE(Open(50, "x\n1 2 3\n\n  \nnan 4\n"), nullptr);
    CPlotView* view = OpenPlot();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Series()->All().Points(), 50u);
    EXPECT_EQ(MessagePane(), "3 lines are not two numbers");
    QTest::mouseMove(view->GetWidget(), view->Drawn().plot.center().toPoint());
    EXPECT_TRUE(MessagePane().startsWith("x ")) << MessagePane().toStdString();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view->GetWidget(), &leave);
    EXPECT_EQ(MessagePane(), "3 lines are not two numbers");
}

TEST_F(PlotWindowTest, ADocumentWithoutPointsSaysSoInsteadOfDrawingAxes)
{
    struct Case {
        const char* name;
        const char* lines;
        const char* says;
    };
    const Case cases[] = {
        {"none", "", "This document has no data lines to plot."},
        {"text", "a\nb c\n", "None of its 2 lines is two numbers: nothing to plot."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(m_dir.filePath(QString(c.name) + ".asc"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("#DATA\n") + c.lines);
        file.close();
        ASSERT_NE(theApp.OpenDocumentFile(file.fileName().toUtf8().constData()), nullptr);
        CPlotView* view = OpenPlot();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->EmptyText(), c.says);
        EXPECT_TRUE(view->Drawn().plot.isEmpty());
        // The picture holds no black frame: only the message's text.
        const QImage image = Paint(view);
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += image.pixelColor(x, y).lightness() < 100;
        EXPECT_LT(dark, image.width() * image.height() / 100);
        theApp.CloseAllDocuments();
        ProcessEvents();
    }
}

// The loss over the whole spectrum is what the plot tool's --error prints
// for it: the same code over the same lines.
TEST_F(PlotWindowTest, TheLossIsThePlotToolsForTheWholeSpectrumAndFollowsTheZoom)
{
    CPlotView* view = OpenMeasured(3000, "not a point\n");
    ASSERT_NE(view, nullptr);
    SpectrumRequest request;
    for (int every = 1; every <= 64; ++every)
        request.lossIntervals.push_back(every);
    CMemFile memory(m_bytes);
    CArchive ar(&memory, CArchive::load);
    const SpectrumReading file = ReadSpectrumLines(ar, request);
    ASSERT_EQ(view->Loss()->losses.size(), 64u);
    for (const ThinningLoss& want : file.losses) {
        const ThinningLoss* got = view->Loss()->For(want.every);
        ASSERT_NE(got, nullptr) << want.every;
        EXPECT_EQ(got->kept, want.kept) << want.every;
        EXPECT_EQ(got->largest, want.largest) << want.every;
        EXPECT_EQ(got->largestAtX, want.largestAtX) << want.every;
        EXPECT_EQ(got->rms, want.rms) << want.every;
    }
    EXPECT_TRUE(view->LossText().startsWith("N = 16: 187 points kept; largest difference "))
        << view->LossText().toStdString();

    // Zoomed into the band's right half: the loss of that part alone.
    const double before = view->Loss()->For(16)->rms;
    const QRectF plot = view->Drawn().plot;
    const QPoint from = (plot.topLeft() + QPointF(plot.width() * 0.3, 2)).toPoint();
    const QPoint to = (plot.bottomLeft() + QPointF(plot.width() * 0.36, -2)).toPoint();
    QTest::mousePress(view->GetWidget(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view->GetWidget(), to);
    QTest::mouseRelease(view->GetWidget(), Qt::LeftButton, {}, to);
    ASSERT_TRUE(WaitForLoss(view));
    const LossResult& part = *view->Loss();
    EXPECT_LT(part.request.highX - part.request.lowX, 500);
    EXPECT_LT(part.For(16)->kept, 20u);
    EXPECT_NE(part.For(16)->rms, before);
}

TEST_F(PlotWindowTest, AClickOnTheLossChartSetsNAsPreferencesDoes)
{
    CPlotView* view = OpenMeasured(400);
    ASSERT_NE(view, nullptr);
    CSpectrelDoc* document = view->GetDocument();
    const QRectF bars = LossChart::Bars(view->ChartArea());
    ASSERT_FALSE(bars.isEmpty());
    const double slot = bars.width() / 64;
    QTest::mouseClick(view->GetWidget(), Qt::LeftButton, {},
                      QPoint(static_cast<int>(bars.left() + 4.5 * slot), static_cast<int>(bars.center().y())));
    EXPECT_EQ(document->m_nKeepEvery, 5);
    EXPECT_FALSE(document->IsModified());
    Paint(view);
    EXPECT_EQ(view->Series()->Kept().Points(), 80u);
    ASSERT_TRUE(WaitForLoss(view));
    EXPECT_TRUE(view->LossText().startsWith("N = 5: 80 points kept")) << view->LossText().toStdString();
}

// An interval far beyond the file, typed into Preferences with the plot
// window active: the loss of N = 2000000000 (its one kept line) comes as
// the others do, and the program goes on.
TEST_F(PlotWindowTest, AHugeNTypedIntoPreferencesIsMeasuredAsAnyOther)
{
    CPlotView* view = OpenMeasured(300);
    ASSERT_NE(view, nullptr);
    CSpectrelDoc* document = view->GetDocument();
    bool typed = false;
    QTimer::singleShot(0, qApp, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QLineEdit* edit = dialog ? dialog->findChild<QLineEdit*>() : nullptr;
        if (!edit)
            return;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, "2000000000");
        QTest::keyClick(edit, Qt::Key_Return);
        typed = true;
    });
    Frame()->OnCommand(ID_FILE_PREFERENCES);
    ProcessEvents();
    ASSERT_TRUE(typed);
    EXPECT_EQ(document->m_nKeepEvery, 2000000000);
    ASSERT_TRUE(WaitForLoss(view));
    const ThinningLoss* loss = view->Loss()->For(2000000000);
    ASSERT_NE(loss, nullptr);
    EXPECT_EQ(loss->kept, 1u);
    EXPECT_EQ(loss->compared, 1u);
    EXPECT_TRUE(view->LossText().startsWith("N = 2000000000: 1 points kept")) << view->LossText().toStdString();
}

// Each step from the whole spectrum, through the widget's own events.
TEST_F(PlotWindowTest, NavigationZoomsAndPansAsAPlotDoes)
{
    ASSERT_NE(Open(1000), nullptr);
    CPlotView* view = OpenPlot();
    ASSERT_NE(view, nullptr);
    QWidget* widget = view->GetWidget();
    const QRectF plot = view->Drawn().plot;
    const QPointF quarter(plot.left() + plot.width() / 4, plot.center().y());
    const auto wheel = [&](QPointF at, int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(at, widget->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(widget, &event);
    };
    const auto reset = [&] {
        QTest::keyClick(widget, Qt::Key_Home);
        Paint(view);
    };
    const AxisSpan all = view->Navigation().X();
    // The wheel zooms x around the pointer: the value under it stays.
    const double under = all.At(0.25);
    wheel(quarter, 120, Qt::NoModifier);
    EXPECT_NEAR(view->Navigation().X().At(0.25), under, 1e-9);
    EXPECT_NEAR(view->Navigation().X().Width(), all.Width() * CPlotView::kWheelZoom, 1e-6);
    EXPECT_FALSE(view->Navigation().YZoomed());
    // Shift+wheel zooms y alone.
    reset();
    const AxisSpan y = view->Navigation().Y();
    wheel(quarter, -120, Qt::ShiftModifier);
    EXPECT_EQ(view->Navigation().X().from, all.from);
    EXPECT_NEAR(view->Navigation().Y().Width(), y.Width() / CPlotView::kWheelZoom, 1e-9);
    EXPECT_TRUE(view->Navigation().YZoomed());
    // Home and the right button show all again.
    reset();
    EXPECT_EQ(view->Navigation().X().from, all.from);
    EXPECT_FALSE(view->Navigation().YZoomed());
    wheel(quarter, 240, Qt::NoModifier);
    QTest::mouseClick(widget, Qt::RightButton, {}, plot.center().toPoint());
    EXPECT_EQ(view->Navigation().X().to, all.to);
    // Arrows pan by a tenth; + and - zoom about the middle.
    QTest::keyClick(widget, Qt::Key_Right);
    EXPECT_NEAR(view->Navigation().X().from, all.from + all.Width() * 0.1, 1e-9);
    QTest::keyClick(widget, Qt::Key_Left);
    EXPECT_NEAR(view->Navigation().X().from, all.from, 1e-9);
    QTest::keyClick(widget, Qt::Key_Plus);
    EXPECT_NEAR(view->Navigation().X().At(0.5), all.At(0.5), 1e-9);
    EXPECT_NEAR(view->Navigation().X().Width(), all.Width() * CPlotView::kKeyZoom, 1e-9);
    QTest::keyClick(widget, Qt::Key_Minus);
    EXPECT_NEAR(view->Navigation().X().Width(), all.Width(), 1e-9);
    // A drag zooms into its rectangle; y then stays as dragged.
    reset();
    const QPoint from = (plot.topLeft() + QPointF(plot.width() * 0.5, plot.height() * 0.25)).toPoint();
    const QPoint to = (plot.topLeft() + QPointF(plot.width() * 0.75, plot.height() * 0.75)).toPoint();
    const double fromX = view->Navigation().X().At((from.x() - plot.left()) / plot.width());
    const double toX = view->Navigation().X().At((to.x() - plot.left()) / plot.width());
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    QTest::mouseMove(widget, to);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
    EXPECT_NEAR(view->Navigation().X().from, fromX, 1e-9);
    EXPECT_NEAR(view->Navigation().X().to, toX, 1e-9);
    EXPECT_TRUE(view->Navigation().YZoomed());
    // Zoomed in, the y range follows the part shown unless y was zoomed.
    reset();
    for (int i = 0; i < 8; ++i)
        wheel(QPointF(plot.left() + 2, plot.center().y()), 120, Qt::NoModifier);
    Paint(view);
    // x from 4000 to about 3660 shows only the baseline: 0.1 .. 0.12.
    EXPECT_LT(view->Navigation().Y().to, 0.2);
}

TEST_F(PlotWindowTest, TheStatusBarReadsOutThePointerAndTheNearestLine)
{
    ASSERT_NE(Open(100), nullptr);
    CPlotView* view = OpenPlot();
    ASSERT_NE(view, nullptr);
    // Line 40 (the data line number 41) at x = 3920.
    const QPointF at = PixelOf(view, 3920, Band(40));
    QTest::mouseMove(view->GetWidget(), at.toPoint());
    const QString text = MessagePane();
    EXPECT_TRUE(text.startsWith("x 392")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("nearest: data line 41: 3920.00 " + QString::number(Band(40), 'f', 6)))
        << text.toStdString();
}

TEST_F(PlotWindowTest, PrintsThePlotOnOnePageAsVectorsAndPreviewsIt)
{
    ASSERT_NE(Open(500), nullptr);
    ASSERT_NE(OpenPlot(), nullptr);
    m_services.dialogFile = m_dir.filePath("plot.pdf");
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_TRUE(m_messages->Messages().empty());
    const std::vector<QStringList> pages = PdfPageLines(m_services.dialogFile);
    ASSERT_EQ(pages.size(), 1u);
    const QString page = pages[0].join('\n');
    EXPECT_TRUE(page.contains("Test band")) << page.toStdString();
    EXPECT_TRUE(page.contains("Absorbance")) << page.toStdString();
    EXPECT_TRUE(page.contains("every 16th: 32 points")) << page.toStdString();
    EXPECT_TRUE(page.contains("3200")) << page.toStdString();
    EXPECT_TRUE(page.contains("Wavenumber (cm⁻¹)")) << page.toStdString();
    QFile pdf(m_services.dialogFile);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_FALSE(pdf.readAll().contains("/Subtype /Image"));

    Frame()->OnCommand(ID_FILE_PRINT_PREVIEW);
    ProcessEvents();
    spectrel::PrintPreview* preview = spectrel::PrintPreview::Of(ActiveChild()->GetSubWindow());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetPageCount(), 1u);
    preview->Close();
    ProcessEvents();

    // A dense trace (many points per printed column), which a window
    // draws as pixels, prints as vectors too.
    ASSERT_NE(Open(200000, {}, "dense"), nullptr);
    ASSERT_NE(OpenPlot(), nullptr);
    m_services.dialogFile = m_dir.filePath("dense.pdf");
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_TRUE(m_messages->Messages().empty());
    QFile dense(m_services.dialogFile);
    ASSERT_TRUE(dense.open(QIODevice::ReadOnly));
    const QByteArray denseBytes = dense.readAll();
    EXPECT_TRUE(denseBytes.startsWith("%PDF"));
    EXPECT_FALSE(denseBytes.contains("/Subtype /Image"));
}

// The README's screenshot (scripts/plot-screenshot copies it to docs/):
// the sample's data view and its plot window side by side.
TEST_F(PlotWindowTest, ScreenshotOfTheDataViewBesideThePlotWindow)
{
    const QString sample = QString(SPECTREL_EXAMPLES_DIR) + "/sample.asc";
    ASSERT_NE(theApp.OpenDocumentFile(sample.toUtf8().constData()), nullptr);
    Frame()->GetWidget()->resize(1200, 720);
    ProcessEvents();
    CMDIChildWnd* data = ActiveChild();
    CPlotView* view = OpenPlot();
    ASSERT_NE(view, nullptr);
    const QSize area = Frame()->GetMdiArea()->viewport()->size();
    data->GetSubWindow()->setGeometry(0, 0, area.width() / 4, area.height());
    ActiveChild()->GetSubWindow()->setGeometry(area.width() / 4, 0, area.width() - area.width() / 4, area.height());
    ASSERT_TRUE(WaitForLoss(view));
    RunUntilIdle();
    QDir().mkpath(SPECTREL_SCREENSHOT_DIR);
    const QString path = QString(SPECTREL_SCREENSHOT_DIR) + "/plot-window.png";
    EXPECT_TRUE(Frame()->GetWidget()->grab().save(path, "PNG")) << path.toStdString();
}

}  // namespace
