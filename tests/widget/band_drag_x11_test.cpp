// The bands of the command bar area under a window manager, dragged with
// the real pointer by their grippers: two bands swap places in their row,
// a band goes to a row of its own and back, and the toolbar is never
// squeezed, however narrow the main window.

#include "support/app_fixture.h"

#include "framework/ui/control_bars/dialog_bar.h"
#include "framework/ui/control_bars/tool_bar.h"

#include <QCursor>
#include <QMainWindow>
#include <QProcess>
#include <QTest>
#include <QToolBar>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>

namespace {

// True when the X server has `window` where and as large as Qt has it:
// positions on the screen that Qt computes are then where the pointer goes.
bool PlacedAsOnTheServer(QWidget* window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    const auto id = static_cast<::Window>(window->winId());
    XWindowAttributes attributes {};
    int x = 0;
    int y = 0;
    ::Window child = 0;
    if (!XGetWindowAttributes(display, id, &attributes) ||
        !XTranslateCoordinates(display, id, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return false;
    return QPoint(x, y) == window->mapToGlobal(QPoint(0, 0)) &&
           QSize(attributes.width, attributes.height) == window->size();
}

// Runs one xdotool command to its end.
void Xdotool(const QStringList& args)
{
    QProcess xdotool;
    xdotool.start("xdotool", args);
    ASSERT_TRUE(xdotool.waitForFinished(kEventDeadlineMs)) << "xdotool " << args.join(' ').toStdString();
    ASSERT_EQ(xdotool.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
}

// Moves the real pointer to `to` (--sync: xdotool returns once it is
// there) and waits until the program has seen it there.
void MovePointer(PointerWatch& pointer, QPoint to)
{
    Xdotool({"mousemove", "--sync", QString::number(to.x()), QString::number(to.y())});
    ASSERT_TRUE(pointer.WaitForPointerAt(to)) << "the move to " << to.x() << "," << to.y() << " never came back";
}

class BandDragX11Test : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(QTest::qWaitFor([this] { return PlacedAsOnTheServer(Frame()->GetWidget()); }, kEventDeadlineMs))
            << "the window manager never settled the main window";
        RunUntilIdle();
    }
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
    // Presses the left button at `from`, moves in steps to `to` and
    // releases; each step waits until the program has seen the one before,
    // as a hand gives it time to.
    void Drag(QPoint from, QPoint to) const
    {
        PointerWatch pointer;
        // A pointer that is already there sends nothing: it goes aside first.
        if (QCursor::pos() == from) {
            ASSERT_NO_FATAL_FAILURE(MovePointer(pointer, from + QPoint(1, 1)));
        }
        ASSERT_NO_FATAL_FAILURE(MovePointer(pointer, from));
        ASSERT_NO_FATAL_FAILURE(Xdotool({"mousedown", "1"}));
        ASSERT_TRUE(pointer.WaitForButton(true)) << "the press never came back";
        for (int step = 1; step <= 4; ++step)
            ASSERT_NO_FATAL_FAILURE(MovePointer(pointer, from + (to - from) * step / 4));
        ASSERT_NO_FATAL_FAILURE(Xdotool({"mouseup", "1"}));
        ASSERT_TRUE(pointer.WaitForButton(false)) << "the release never came back";
        // The release drops the band; the main window lays out the new rows
        // from the events that this posts.
        RunUntilIdle();
    }
};

TEST_F(BandDragX11Test, BandsSwapInTheRowAndGoToARowOfTheirOwn)
{
    QToolBar* tools = ToolBand();
    QToolBar* banner = BannerBand();
    ASSERT_NE(banner, nullptr);
    const int toolWidth = tools->sizeHint().width();
    ASSERT_EQ(tools->y(), banner->y());
    ASSERT_LT(tools->x(), banner->x());

    // The banner dropped on the toolbar: they swap places.
    ASSERT_NO_FATAL_FAILURE(Drag(Gripper(banner), tools->mapToGlobal(QPoint(tools->width() / 4, tools->height() / 2))));
    EXPECT_EQ(tools->y(), banner->y());
    EXPECT_LT(banner->x(), tools->x());
    ExpectWholeToolbar(toolWidth);

    // The toolbar dragged below the row: a row of its own.
    ASSERT_NO_FATAL_FAILURE(Drag(Gripper(tools), Gripper(tools) + QPoint(40, tools->height() * 2)));
    EXPECT_GT(tools->y(), banner->y());
    EXPECT_EQ(tools->x(), banner->x());
    ExpectWholeToolbar(toolWidth);

    // And back up into the banner's row, after it.
    ASSERT_NO_FATAL_FAILURE(
        Drag(Gripper(tools), banner->mapToGlobal(QPoint(banner->width() - 10, banner->height() / 2))));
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
    ASSERT_TRUE(QTest::qWaitFor([main] { return PlacedAsOnTheServer(main); }, kEventDeadlineMs))
        << "the window manager never answered the resize";
    RunUntilIdle();
    EXPECT_GE(main->width(), toolWidth);
    ExpectWholeToolbar(toolWidth);
}

}  // namespace
