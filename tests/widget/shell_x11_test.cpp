// The shell on a real X server: screenshots of the main window, of two
// documents tiled and of the About box; fly-by prompts and tooltips; the
// keyboard indicator panes.

#include "support/app_fixture.h"

#include "framework/ui/commands/fly_by_prompt.h"
#include "framework/ui/frames/mdi_child_wnd.h"
#include "framework/ui/commands/status_bar.h"
#include "framework/ui/text/text_codec.h"
#include "res/resource_ids.h"

#include <QAction>
#include <QApplication>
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

#include <functional>

namespace {

class ShellX11Test : public AppTest {
protected:
    static void Save(QWidget* widget, const char* name)
    {
        QDir().mkpath(SPECTREL_SCREENSHOT_DIR);
        const QString path = QString(SPECTREL_SCREENSHOT_DIR) + "/" + name;
        EXPECT_TRUE(widget->grab().save(path, "PNG")) << path.toStdString();
    }
    QString WriteSpectrum(const QString& name, int rows)
    {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("##TITLE=" + name.toUtf8() + "\n##JCAMP-DX=4.24\n#DATA\n");
        for (int i = 0; i < rows; ++i)
            file.write(QByteArray::number(4000.0 - i * 1.92867, 'f', 5) + "\t" +
                       QByteArray::number(0.5 + 0.4 * ((i * 37) % 100) / 100.0, 'f', 6) + "\n");
        return file.fileName();
    }
    QTemporaryDir m_dir;
};

TEST_F(ShellX11Test, MainWindowAtStart)
{
    RunEventLoopFor(50);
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
    RunEventLoopFor(50);
    EXPECT_EQ(MainCaption(), "Spectrel - second.asc");
    EXPECT_EQ(Frame()->GetChildren().size(), 2u);
    Save(Frame()->GetWidget(), "two-documents-tiled.png");
}

TEST_F(ShellX11Test, AboutBox)
{
    bool saved = false;
    QTimer::singleShot(100, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        Save(dialog, "about-box.png");
        saved = true;
        dialog->accept();
    });
    Frame()->OnCommand(ID_APP_ABOUT);
    EXPECT_TRUE(saved);
}

// Waits up to `limitMs` for the message pane to show `text`; answers the
// time it took, or -1.
qint64 WaitForPane(const AppTest& test, const std::function<QString()>& pane, const QString& text, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < limitMs) {
        if (pane() == text)
            return clock.elapsed();
        RunEventLoopFor(10);
    }
    (void)test;
    return -1;
}

TEST_F(ShellX11Test, FlyByPromptAfter300MsAndReadyWhenThePointerLeaves)
{
    const auto pane = [this] { return MessagePane(); };
    QToolBar* bar = Frame()->GetToolBar().GetToolBarWidget();
    QWidget* open = bar->widgetForAction(Frame()->GetToolBar().GetButtonAction(ID_FILE_OPEN));
    // From outside the toolbar onto the button, whatever the pointer did before.
    QTest::mouseMove(Frame()->GetMdiArea(), Frame()->GetMdiArea()->rect().center());
    RunEventLoopFor(50);
    ASSERT_EQ(MessagePane(), "Ready");
    QTest::mouseMove(open, open->rect().center());
    const qint64 shownAfter = WaitForPane(*this, pane, "Open an existing document", 3000);
    EXPECT_GE(shownAfter, spectrel::FlyByPrompt::kShowDelayMs - 20);
    // Another button while the prompt shows: its prompt without the delay.
    QWidget* about = bar->widgetForAction(Frame()->GetToolBar().GetButtonAction(ID_APP_ABOUT));
    QTest::mouseMove(about, about->rect().center());
    const qint64 followedAfter =
        WaitForPane(*this, pane, "Display program information, version number and copyright", 3000);
    EXPECT_GE(followedAfter, 0);
    EXPECT_LT(followedAfter, spectrel::FlyByPrompt::kShowDelayMs);
    QTest::mouseMove(Frame()->GetMdiArea(), Frame()->GetMdiArea()->rect().center());
    EXPECT_GE(WaitForPane(*this, pane, "Ready", 3000), 0);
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
    const int width = statusBar.GetPaneWidget(pane)->width();
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        XkbLockModifiers(display, XkbUseCoreKbd, LockMask, on ? LockMask : 0);
        XSync(display, False);
        RunEventLoopFor(100);
        EXPECT_EQ(DecodeText(statusBar.GetPaneText(pane)), on ? "CAP" : "");
        EXPECT_EQ(statusBar.GetPaneWidget(pane)->width(), width);
    }
}

}  // namespace
