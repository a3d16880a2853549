// Document windows under a window manager: the captions while another
// program has the focus, and screenshots of one, four and eleven windows
// after Cascade and after Tile.

#include "support/app_fixture.h"

#include "framework/base/document.h"
#include "framework/base/standard_ids.h"
#include "framework/ui/frames/mdi_child_wnd.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <functional>

namespace {

// True when a window manager runs on the display (it announces itself on
// the root window), as scripts/x11-session provides.
bool WindowManagerRuns()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    const Atom check = display ? XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True) : None;
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &items, &after, &data) == Success &&
                       items == 1;
    if (data)
        XFree(data);
    return found;
}

class DocumentWindowsX11Test : public AppTest {
protected:
    static void Save(QWidget* widget, const QString& name)
    {
        QDir().mkpath(SPECTREL_SCREENSHOT_DIR);
        const QString path = QString(SPECTREL_SCREENSHOT_DIR) + "/" + name;
        EXPECT_TRUE(widget->grab().save(path, "PNG")) << path.toStdString();
    }
    // Waits up to `ms` for `condition`, running the event loop meanwhile.
    static bool WaitFor(const std::function<bool()>& condition, int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition() && timer.elapsed() < ms)
            RunEventLoopFor(20);
        return condition();
    }
};

TEST_F(DocumentWindowsX11Test, CaptionsFollowTheActiveWindowWhileAnotherProgramHasTheFocus)
{
    if (!WindowManagerRuns())
        GTEST_SKIP() << "the focus moves to another program only under a window manager (scripts/x11-session)";
    NewDocument();
    NewDocument();
    Frame()->MDIActivate(Frame()->GetChildren()[0]);
    RunEventLoopFor(50);
    ASSERT_EQ(MainCaption(), "Spectrel - Spectrel1");

    // Another program comes up and the window manager gives it the focus.
    QProcess other;
    other.start("xmessage", {"-name", "other-program", "another program"});
    ASSERT_TRUE(other.waitForStarted(5000));
    ASSERT_TRUE(WaitFor([] { return QApplication::activeWindow() == nullptr; }, 5000))
        << "the other program did not take the focus";
    RunEventLoopFor(100);
    EXPECT_EQ(MainCaption(), "Spectrel - Spectrel1");
    ASSERT_NE(ActiveChild(), nullptr);
    EXPECT_EQ(Frame()->GetActiveDocument()->GetTitle(), "Spectrel1");
    // Closing a window of the program while it is inactive: the caption
    // moves on to the window that takes over.
    Frame()->GetChildren()[0]->OnClose();
    RunEventLoopFor(50);
    EXPECT_EQ(MainCaption(), "Spectrel - Spectrel2");

    other.kill();
    other.waitForFinished(5000);
    Frame()->GetWidget()->activateWindow();
    EXPECT_TRUE(WaitFor([this] { return Frame()->GetWidget()->isActiveWindow(); }, 5000));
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
        RunEventLoopFor(100);
        const QRect area = Frame()->GetMdiArea()->viewport()->rect();
        for (CMDIChildWnd* child : Frame()->GetChildren())
            EXPECT_TRUE(area.contains(child->GetSubWindow()->geometry()));
        Save(Frame()->GetWidget(), shot.name);
    }
}

}  // namespace
