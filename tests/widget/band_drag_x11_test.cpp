// The bands of the command bar area under a window manager, dragged with
// the real pointer by their grippers: two bands swap places in their row,
// a band goes to a row of its own and back, and the toolbar is never
// squeezed, however narrow the main window.

#include "support/app_fixture.h"

#include "framework/ui/commands/dialog_bar.h"
#include "framework/ui/commands/tool_bar.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QToolBar>

namespace {

class BandDragX11Test : public AppTest {
protected:
    QToolBar* ToolBand() const { return Frame()->GetToolBar().GetToolBarWidget(); }
    QToolBar* BannerBand() const
    {
        return qobject_cast<QToolBar*>(Frame()->GetBannerBar().GetWidget()->parentWidget());
    }
    // The middle of a band's gripper on the screen.
    static QPoint Gripper(QToolBar* band) { return band->mapToGlobal(QPoint(4, band->height() / 2)); }
    // The toolbar at its full width with every button on it, none hidden
    // behind an extension.
    void ExpectWholeToolbar(int width) const
    {
        EXPECT_GE(ToolBand()->width(), width);
        for (QAction* action : ToolBand()->actions()) {
            if (!action->isSeparator()) {
                EXPECT_TRUE(ToolBand()->widgetForAction(action)->isVisible()) << action->text().toStdString();
            }
        }
    }
    // Presses the left button at `from`, moves in steps to `to` and releases.
    static void Drag(QPoint from, QPoint to)
    {
        QStringList args = {"mousemove", "--sync", QString::number(from.x()), QString::number(from.y()),
                            "mousedown", "1"};
        for (int step = 1; step <= 4; ++step) {
            const QPoint at = from + (to - from) * step / 4;
            args << "sleep"
                 << "0.03"
                 << "mousemove"
                 << "--sync" << QString::number(at.x()) << QString::number(at.y());
        }
        args << "mouseup"
             << "1";
        QProcess xdotool;
        xdotool.start("xdotool", args);
        ASSERT_TRUE(xdotool.waitForStarted(5000));
        QElapsedTimer timer;
        timer.start();
        while (xdotool.state() != QProcess::NotRunning && timer.elapsed() < 10000)
            RunEventLoopFor(20);
        ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
        RunEventLoopFor(100);
    }
};

TEST_F(BandDragX11Test, BandsSwapInTheRowAndGoToARowOfTheirOwn)
{
    RunEventLoopFor(100);
    QToolBar* tools = ToolBand();
    QToolBar* banner = BannerBand();
    ASSERT_NE(banner, nullptr);
    const int toolWidth = tools->sizeHint().width();
    ASSERT_EQ(tools->y(), banner->y());
    ASSERT_LT(tools->x(), banner->x());

    // The banner dropped on the toolbar: they swap places.
    Drag(Gripper(banner), tools->mapToGlobal(QPoint(tools->width() / 4, tools->height() / 2)));
    EXPECT_EQ(tools->y(), banner->y());
    EXPECT_LT(banner->x(), tools->x());
    ExpectWholeToolbar(toolWidth);

    // The toolbar dragged below the row: a row of its own.
    Drag(Gripper(tools), Gripper(tools) + QPoint(40, tools->height() * 2));
    EXPECT_GT(tools->y(), banner->y());
    EXPECT_EQ(tools->x(), banner->x());
    ExpectWholeToolbar(toolWidth);

    // And back up into the banner's row, after it.
    Drag(Gripper(tools), banner->mapToGlobal(QPoint(banner->width() - 10, banner->height() / 2)));
    EXPECT_EQ(tools->y(), banner->y());
    EXPECT_GT(tools->x(), banner->x());
    ExpectWholeToolbar(toolWidth);
}

TEST_F(BandDragX11Test, TheMainWindowIsNeverNarrowerThanTheToolbar)
{
    QToolBar* tools = ToolBand();
    const int toolWidth = tools->sizeHint().width();
    QWidget* main = Frame()->GetWidget();
    EXPECT_GE(main->minimumSizeHint().width(), toolWidth);
    main->resize(200, 400);
    RunEventLoopFor(200);
    EXPECT_GE(main->width(), toolWidth);
    ExpectWholeToolbar(toolWidth);
}

}  // namespace
