#include "support/app_fixture.h"
#include "support/private_print_server.h"

#include "app/spectrel_doc.h"
#include "app/spectrel_view.h"
#include "framework/ui/frames/mdi_child_wnd.h"
#include "framework/ui/text/text_codec.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The running program reads and writes its profile: every test gets a
// HOME and XDG folders of its own, removed after it.
std::unique_ptr<QTemporaryDir> g_home;

void UseOwnHome()
{
    g_home = std::make_unique<QTemporaryDir>();
    UseUserFolders(g_home->path());
}

}  // namespace

void UseUserFolders(const QString& folder)
{
    const QByteArray home = QFile::encodeName(folder);
    ::setenv("HOME", home.constData(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/config").constData(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/data").constData(), 1);
    const QByteArray runtime = home + "/runtime";
    ::mkdir(runtime.constData(), 0700);
    ::setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
}

void EnsureApplication()
{
    if (qApp)
        return;
    // No test prints on the machine's printers.
    UseNoPrintServer();
    static int argc = 1;
    static char name[] = "spectrel-widget-test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
}

bool OnX11()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform && std::strcmp(platform, "xcb") == 0;
}

void ProcessEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void RunEventLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void AppTest::SetUp()
{
    if (OnX11() && !std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs the X server that the test script starts";
    EnsureApplication();
    UseOwnHome();
    m_messages = std::make_unique<spectrel::MessageBoxRecorder>(theApp);
    m_fileDialogs = std::make_unique<spectrel::FileDialogAnswerer>(theApp);
    ASSERT_TRUE(theApp.InitInstance());
    QWidget* window = Frame()->GetWidget();
    // Room for both bands side by side, whatever the screen.
    window->resize(1024, 768);
    window->raise();
    window->activateWindow();
    // Without a window manager the X server may leave the focus elsewhere
    // for a while; the program's own idea of the active window is what counts.
    if (!QTest::qWaitForWindowActive(window, 2000))
        QApplication::setActiveWindow(window);
    ASSERT_TRUE(window->isActiveWindow());
    ProcessEvents();
}

void AppTest::TearDown()
{
    if (!qApp)
        return;
    theApp.ExitInstance();
    ProcessEvents();
    m_fileDialogs.reset();
    m_messages.reset();
    g_home.reset();
}

CMainFrame* AppTest::Frame() const
{
    return dynamic_cast<CMainFrame*>(theApp.GetMainWnd());
}

CSpectrelDoc* AppTest::NewDocument()
{
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_N));
    return dynamic_cast<CSpectrelDoc*>(Frame()->GetActiveDocument());
}

CMDIChildWnd* AppTest::ActiveChild() const
{
    return Frame()->MDIGetActive();
}

CSpectrelView* AppTest::ActiveView() const
{
    CMDIChildWnd* child = ActiveChild();
    return child ? dynamic_cast<CSpectrelView*>(child->GetActiveView()) : nullptr;
}

void AppTest::PressKeys(const QKeySequence& keys)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Frame()->GetWidget();
    const QKeyCombination combination = keys[0];
    QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    ProcessEvents();
}

QMenu* AppTest::OpenPopup(const QString& title)
{
    for (QAction* action : Frame()->GetMainWindow()->menuBar()->actions())
        if (action->menu() && action->text() == title) {
            QMenu* popup = action->menu();
            emit popup->aboutToShow();
            return popup;
        }
    return nullptr;
}

QAction* AppTest::FindAction(QMenu* popup, unsigned nID)
{
    if (!popup)
        return nullptr;
    for (QAction* action : popup->actions())
        if (!action->isSeparator() && action->data().toUInt() == nID)
            return action;
    return nullptr;
}

QString AppTest::MessagePane() const
{
    return DecodeText(Frame()->GetMessageText());
}

QString AppTest::MainCaption() const
{
    return Frame()->GetWidget()->windowTitle();
}
