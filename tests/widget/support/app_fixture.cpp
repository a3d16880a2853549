#include "support/app_fixture.h"
#include "support/private_print_server.h"

#include "app/spectrel_doc.h"
#include "app/spectrel_view.h"
#include "framework/ui/frames/mdi_child_wnd.h"
#include "framework/ui/drawing/text_codec.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QEventLoop>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <algorithm>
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

namespace {

// One wait for the program's next idle work, living as long as the
// caller's context. The program refreshes its bars when the loop is about
// to block after a wake-up (CWinApp::InitInstance); connected after its
// own, these slots see that moment once its idle work is done.
class IdleWatch : public QObject {
public:
    IdleWatch(QObject* context, std::function<void()> then) : QObject(context), m_then(std::move(then))
    {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        m_awake = connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { m_woke = true; });
        m_aboutToBlock =
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { OnAboutToBlock(); });
        // Something to handle, so that the loop wakes even when nothing else
        // would come.
        QTimer::singleShot(0, this, [] {});
    }

private:
    void OnAboutToBlock()
    {
        if (!m_woke)
            return;
        disconnect(m_awake);
        disconnect(m_aboutToBlock);
        // `then` may end the context, and this watch with it.
        const std::function<void()> then = std::move(m_then);
        then();
    }

    std::function<void()> m_then;
    QMetaObject::Connection m_awake;
    QMetaObject::Connection m_aboutToBlock;
    bool m_woke = false;
};

}  // namespace

void AfterNextIdle(QObject* context, std::function<void()> then)
{
    new IdleWatch(context, std::move(then));
}

void RunUntilIdle()
{
    // Each round handles what the one before posted; the dispatcher answers
    // whether there was anything to handle.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    do
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    while (dispatcher->processEvents(QEventLoop::AllEvents));
    QEventLoop loop;
    AfterNextIdle(&loop, [&loop] { loop.quit(); });
    loop.exec();
}

PointerWatch::PointerWatch()
{
    qApp->installEventFilter(this);
}

PointerWatch::~PointerWatch()
{
    qApp->removeEventFilter(this);
}

bool PointerWatch::WaitForPointerAt(QPoint global)
{
    const auto arrived = [this, global] {
        return std::find(m_positions.begin(), m_positions.end(), global) != m_positions.end();
    };
    if (!QTest::qWaitFor(arrived, kEventDeadlineMs))
        return false;
    Forget();
    return true;
}

bool PointerWatch::WaitForButton(bool pressed)
{
    const int& count = pressed ? m_presses : m_releases;
    if (!QTest::qWaitFor([&count] { return count > 0; }, kEventDeadlineMs))
        return false;
    Forget();
    return true;
}

void PointerWatch::Forget()
{
    m_positions.clear();
    m_presses = 0;
    m_releases = 0;
}

bool PointerWatch::eventFilter(QObject* watched, QEvent* event)
{
    // What the window system delivers goes to a top-level window first;
    // its widgets get it from there.
    if (!watched->isWindowType())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        m_presses += event->type() == QEvent::MouseButtonPress;
        m_releases += event->type() == QEvent::MouseButtonRelease;
        m_positions.push_back(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        break;
    case QEvent::Enter: m_positions.push_back(static_cast<QEnterEvent*>(event)->globalPosition().toPoint()); break;
    default: break;
    }
    return false;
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
    // Without a window manager the X server may leave the focus elsewhere;
    // the program's own idea of the active window is what counts.
    if (!QTest::qWaitForWindowActive(window, kEventDeadlineMs))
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
