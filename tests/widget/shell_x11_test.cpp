// The shell on a real X server: screenshots of the main window, of two
// documents tiled and of the About box; fly-by prompts and tooltips; the
// keyboard indicator panes.

#include "support/app_fixture.h"

#include "framework/ui/control_bars/fly_by_prompt.h"
#include "framework/ui/frames/mdi_child_wnd.h"
#include "framework/ui/control_bars/status_bar.h"
#include "framework/ui/drawing/text_codec.h"
#include "res/resource_ids.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QtGui/qguiapplication_platform.h>

#include <X11/XKBlib.h>

namespace {

// Each test drives the running program, which the fixture has started with a home folder of its
// own and a 1024 by 768 window. A test sends commands, moves the pointer or locks a modifier, lets
// the event loop settle, then checks captions, pane texts or pictures. RunUntilIdle serves where
// idle work must have refreshed the bars; waits with a deadline serve where the result depends on
// a timer or on events from the X server.
class ShellX11Test : public AppTest {
protected:
    static void Save(QWidget* widget, const char* name)
    {
        QDir().mkpath(SPECTREL_SCREENSHOT_DIR);
        const QString path = QString(SPECTREL_SCREENSHOT_DIR) + "/" + name;
        EXPECT_TRUE(widget->grab().save(path, "PNG")) << path.toStdString();
    }
    // Row i holds 4000 - i * 1.92867, a tab, and a value from 0.5 to 0.896: row 1 is 3998.07133
    // and 0.648000. As 37 and 100 share no factor, the values repeat only after 100 rows.
    QString WriteSpectrum(const QString& name, int rows)
    {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("##TITLE=" + name.toUtf8() + "\n##JCAMP-DX=4.24\n#DATA\n");
        for (int i = 0; i < rows; ++i)
            file.write(QByteArray::number(4000.0 - i * 1.92867, 'f', 5) + "\t" +
                       QByteArray::number(0.5 + 0.4 * ((i * 37) % 100) / 100.0, 'f', 6) + "\n");
        // The file is flushed and closed as it goes out of scope here, so the caller can open the
        // path at once.
        return file.fileName();
    }
    // Removed with the fixture object, after TearDown has ended the program that opened the files.
    QTemporaryDir m_dir;
};

TEST_F(ShellX11Test, MainWindowAtStart)
{
    RunUntilIdle();
    EXPECT_EQ(MainCaption(), "Spectrel");
    EXPECT_EQ(MessagePane(), "Ready");
    EXPECT_FALSE(Frame()->GetToolBar().GetButtonAction(ID_FILE_SAVE_AS)->isEnabled());
    EXPECT_FALSE(Frame()->GetToolBar().GetButtonAction(ID_FILE_PRINT)->isEnabled());
    EXPECT_TRUE(Frame()->GetToolBar().GetButtonAction(ID_FILE_OPEN)->isEnabled());
    EXPECT_TRUE(Frame()->GetBannerBar().GetWidget()->isVisible());
    Save(Frame()->GetWidget(), "main-window-at-start.png");
}

TEST_F(ShellX11Test, TwoDocumentsTiled)
{
    ASSERT_NE(theApp.OpenDocumentFile(WriteSpectrum("first.asc", 500).toUtf8().constData()), nullptr);
    ASSERT_NE(theApp.OpenDocumentFile(WriteSpectrum("second.asc", 40).toUtf8().constData()), nullptr);
    Frame()->OnCommand(ID_WINDOW_TILE_HORZ);
    RunUntilIdle();
    EXPECT_EQ(MainCaption(), "Spectrel - second.asc");
    EXPECT_EQ(Frame()->GetChildren().size(), 2u);
    Save(Frame()->GetWidget(), "two-documents-tiled.png");
}

TEST_F(ShellX11Test, AboutBox)
{
    // An ASSERT in the lambda leaves only the lambda, so this flag tells the test whether the
    // picture step was reached.
    bool saved = false;
    // Runs in the box's own loop, once it is up.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog, kEventDeadlineMs)) << "the About box never showed";
        Save(dialog, "about-box.png");
        saved = true;
        dialog->accept();
    });
    // Returns only after accept() ends the box, so the timer has to be set before this call.
    Frame()->OnCommand(ID_APP_ABOUT);
    EXPECT_TRUE(saved);
}

TEST_F(ShellX11Test, FlyByPromptAfter300MsAndReadyWhenThePointerLeaves)
{
    const auto paneShows = [this](const char* text) {
        return QTest::qWaitFor([this, text] { return MessagePane() == text; }, kEventDeadlineMs);
    };
    QToolBar* bar = Frame()->GetToolBar().GetToolBarWidget();
    QWidget* open = bar->widgetForAction(Frame()->GetToolBar().GetButtonAction(ID_FILE_OPEN));
    QWidget* about = bar->widgetForAction(Frame()->GetToolBar().GetButtonAction(ID_APP_ABOUT));
    QWidget* area = Frame()->GetMdiArea();
    PointerWatch pointer;
    // From outside the toolbar onto the button, whatever the pointer did
    // before; a pointer that is already there sends nothing, so it goes
    // aside first.
    const QPoint outside = area->mapToGlobal(area->rect().center());
    if (QCursor::pos() == outside) {
        QCursor::setPos(outside + QPoint(1, 1));
        ASSERT_TRUE(pointer.WaitForPointerAt(outside + QPoint(1, 1)));
    }
    QCursor::setPos(outside);
    ASSERT_TRUE(pointer.WaitForPointerAt(outside)) << "the move never came back";
    ASSERT_TRUE(paneShows("Ready")) << MessagePane().toStdString();

    // The prompt once the pointer has rested on the button for the delay.
    QElapsedTimer clock;
    // Started before the move, so the time measured covers the whole delay.
    clock.start();
    QCursor::setPos(open->mapToGlobal(open->rect().center()));
    ASSERT_TRUE(paneShows("Open an existing document")) << MessagePane().toStdString();
    // Only a lower bound, with 20 ms of slack for an early timer; a slow machine just makes the
    // wait longer.
    EXPECT_GE(clock.elapsed(), spectrel::FlyByPrompt::kShowDelayMs - 20);
    // Another button while the prompt shows: its prompt as the pointer
    // enters it, without a delay.
    const QPoint onAbout = about->mapToGlobal(about->rect().center());
    QCursor::setPos(onAbout);
    ASSERT_TRUE(pointer.WaitForPointerAt(onAbout)) << "the move never came back";
    // Compared at once, since polling with paneShows would also accept a prompt that came late.
    EXPECT_EQ(MessagePane(), "Display program information, version number and copyright");
    // Off the toolbar: the next check finds no button under the pointer.
    QCursor::setPos(outside);
    EXPECT_TRUE(paneShows("Ready")) << MessagePane().toStdString();
    EXPECT_EQ(Frame()->GetToolBar().GetButtonAction(ID_FILE_OPEN)->toolTip(), "Open");
}

TEST_F(ShellX11Test, CapsLockShowsInItsPaneAtTheNextIdleMoment)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    Display* display = x11->display();
    ASSERT_NE(display, nullptr);
    CStatusBar& statusBar = Frame()->GetStatusBar();
    const int pane = statusBar.CommandToIndex(ID_INDICATOR_CAPS);
    // Taken before the lock changes, so both passes compare with the same width.
    const int width = statusBar.GetPaneWidget(pane)->width();
    // The second pass also leaves the lock off for whatever runs next.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        XkbLockModifiers(display, XkbUseCoreKbd, LockMask, on ? LockMask : 0);
        // Waits until the server has handled the request, which could otherwise still be in the
        // buffer when the idle work runs.
        XSync(display, False);
        RunUntilIdle();
        EXPECT_EQ(DecodeText(statusBar.GetPaneText(pane)), on ? "CAP" : "");
        EXPECT_EQ(statusBar.GetPaneWidget(pane)->width(), width);
    }
}

}  // namespace
