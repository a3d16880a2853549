// Document windows under a window manager: the captions while another
// program has the focus, and screenshots of one, four and eleven windows
// after Cascade and after Tile.

#include "support/app_fixture.h"

#include "framework/base/document.h"
#include "framework/base/standard_ids.h"
#include "framework/ui/frames/mdi_child_wnd.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>

// Last: Xlib's macros clash with Qt's names.
#include "support/x11_display.h"

namespace {

class DocumentWindowsX11Test : public AppTest {
protected:
    static void Save(QWidget* widget, const QString& name)
    {
        QDir().mkpath(SPECTREL_SCREENSHOT_DIR);
        const QString path = QString(SPECTREL_SCREENSHOT_DIR) + "/" + name;
        EXPECT_TRUE(widget->grab().save(path, "PNG")) << path.toStdString();
    }
};

TEST_F(DocumentWindowsX11Test, CaptionsFollowTheActiveWindowWhileAnotherProgramHasTheFocus)
{
    if (!WindowManagerRuns())
        GTEST_SKIP() << "the focus moves to another program only under a window manager (scripts/x11-session)";
    NewDocument();
    NewDocument();
    Frame()->MDIActivate(Frame()->GetChildren()[0]);
    RunUntilIdle();
    ASSERT_EQ(MainCaption(), "Spectrel - Spectrel1");

    // Another program comes up and the window manager gives it the focus.
    QProcess other;
    other.start("xmessage", {"-name", "other-program", "another program"});
    ASSERT_TRUE(other.waitForStarted(kEventDeadlineMs));
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == nullptr; }, kEventDeadlineMs))
        << "the other program did not take the focus";
    // What the loss of the focus sets going has run.
    RunUntilIdle();
    EXPECT_EQ(MainCaption(), "Spectrel - Spectrel1");
    ASSERT_NE(ActiveChild(), nullptr);
    EXPECT_EQ(Frame()->GetActiveDocument()->GetTitle(), "Spectrel1");
    // Closing a window of the program while it is inactive: the caption
    // moves on to the window that takes over.
    Frame()->GetChildren()[0]->OnClose();
    RunUntilIdle();
    EXPECT_EQ(MainCaption(), "Spectrel - Spectrel2");

    other.kill();
    other.waitForFinished(kEventDeadlineMs);
    Frame()->GetWidget()->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([this] { return Frame()->GetWidget()->isActiveWindow(); }, kEventDeadlineMs))
        << "the main window did not become active again";
    RunUntilIdle();
    EXPECT_EQ(MainCaption(), "Spectrel - Spectrel2");
}

TEST_F(DocumentWindowsX11Test, ScreenshotsOfCascadeAndTile)
{
    struct Shot {
        int windows;
        unsigned command;
        const char* name;
    };
    const Shot shots[] = {
        {1, ID_WINDOW_CASCADE, "cascade-1.png"},   {4, ID_WINDOW_CASCADE, "cascade-4.png"},
        {11, ID_WINDOW_CASCADE, "cascade-11.png"}, {1, ID_WINDOW_TILE_HORZ, "tile-1.png"},
        {4, ID_WINDOW_TILE_HORZ, "tile-4.png"},    {11, ID_WINDOW_TILE_HORZ, "tile-11.png"},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        while (Frame()->GetChildren().size() < static_cast<std::size_t>(shot.windows))
            NewDocument();
        while (Frame()->GetChildren().size() > static_cast<std::size_t>(shot.windows)) {
            Frame()->GetChildren().back()->OnClose();
            ProcessEvents();
        }
        Frame()->OnCommand(shot.command);
        RunUntilIdle();
        const QRect area = Frame()->GetMdiArea()->viewport()->rect();
        for (CMDIChildWnd* child : Frame()->GetChildren())
            EXPECT_TRUE(area.contains(child->GetSubWindow()->geometry()));
        Save(Frame()->GetWidget(), shot.name);
    }
}

}  // namespace
