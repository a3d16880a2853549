// The plot window under a window manager, driven by real key presses and
// wheel turns (xdotool): Alt+W, P opens it; the wheel zooms x around the
// pointer, Shift+wheel zooms y, Home shows all, the arrows pan.

#include "support/app_fixture.h"

#include "app/plot_view.h"
#include "framework/ui/frames/mdi_child_wnd.h"

#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Last: Xlib's macros clash with Qt's names.
#include "support/x11_display.h"

#include <cmath>

namespace {

void Xdotool(const QStringList& args)
{
    QProcess xdotool;
    xdotool.start("xdotool", args);
    ASSERT_TRUE(xdotool.waitForFinished(kEventDeadlineMs)) << "xdotool " << args.join(' ').toStdString();
    ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
}

class PlotWindowX11Test : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        if (IsSkipped())
            return;
        if (!WindowManagerRuns())
            GTEST_SKIP() << "real input goes to the window the window manager activates (scripts/x11-session)";
        ASSERT_TRUE(m_dir.isValid());
        QByteArray bytes = "##TITLE=Band\n#DATA\n";
        for (int i = 0; i < 2000; ++i)
            bytes += QByteArray::number(4000.0 - i, 'f', 1) + " " +
                     QByteArray::number(0.1 + std::exp(-std::pow((2500.0 - 4000.0 + i) / 40, 2)), 'f', 6) + "\n";
        QFile file(m_dir.filePath("band.asc"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        ASSERT_NE(theApp.OpenDocumentFile(file.fileName().toUtf8().constData()), nullptr);
        Frame()->GetWidget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([this] { return Frame()->GetWidget()->isActiveWindow(); }, kEventDeadlineMs));
        RunUntilIdle();
    }

    CPlotView* ActivePlot() const
    {
        CMDIChildWnd* child = ActiveChild();
        return child ? dynamic_cast<CPlotView*>(child->GetActiveView()) : nullptr;
    }

    // Moves the real pointer to `at` in the view and waits until the
    // program has seen it there.
    void PointAt(CPlotView* view, QPointF at)
    {
        const QPoint global = view->GetWidget()->mapToGlobal(at.toPoint());
        PointerWatch watch;
        Xdotool({"mousemove", QString::number(global.x()), QString::number(global.y())});
        ASSERT_TRUE(watch.WaitForPointerAt(global));
    }

    QTemporaryDir m_dir;
};

TEST_F(PlotWindowX11Test, KeysAndTheWheelOpenZoomAndShowAll)
{
    // Window > New Plot Window by its keys.
    Xdotool({"key", "alt+w"});
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, kEventDeadlineMs));
    Xdotool({"key", "p"});
    ASSERT_TRUE(QTest::qWaitFor([this] { return ActivePlot() != nullptr; }, kEventDeadlineMs));
    CPlotView* view = ActivePlot();
    EXPECT_EQ(ActiveChild()->GetWidget()->windowTitle(), "band.asc:2");
    ASSERT_TRUE(QTest::qWaitFor([view] { return !view->Drawn().plot.isEmpty(); }, kEventDeadlineMs));
    const QRectF plot = view->Drawn().plot;
    const AxisSpan all = view->Navigation().X();

    // The wheel over the left quarter zooms x in around it.
    const QPointF quarter(plot.left() + plot.width() / 4, plot.center().y());
    PointAt(view, quarter);
    const double fraction = (std::round(quarter.x()) - plot.left()) / plot.width();
    const double under = all.At(fraction);
    Xdotool({"click", "4"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->Navigation().X().Width() != all.Width(); }, kEventDeadlineMs));
    EXPECT_NEAR(view->Navigation().X().At(fraction), under, std::abs(all.Width()) * 1e-9);
    EXPECT_NEAR(view->Navigation().X().Width(), all.Width() * CPlotView::kWheelZoom, std::abs(all.Width()) * 1e-9);
    EXPECT_FALSE(view->Navigation().YZoomed());

    // Shift+wheel zooms y alone.
    const AxisSpan x = view->Navigation().X();
    Xdotool({"keydown", "shift", "click", "5", "keyup", "shift"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->Navigation().YZoomed(); }, kEventDeadlineMs));
    EXPECT_EQ(view->Navigation().X().from, x.from);

    // The arrows pan; Home shows everything again.
    Xdotool({"key", "Right"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->Navigation().X().from != x.from; }, kEventDeadlineMs));
    EXPECT_NEAR(view->Navigation().X().from, x.from + 0.1 * x.Width(), std::abs(x.Width()) * 1e-9);
    Xdotool({"key", "Home"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->Navigation().YZoomed(); }, kEventDeadlineMs));
    EXPECT_EQ(view->Navigation().X().from, all.from);
    EXPECT_EQ(view->Navigation().X().to, all.to);
}

}  // namespace
