// The ways a window is destroyed from inside one of its own events: Exit
// and Close chosen from an open menu by key and by mouse, the close boxes,
// Ctrl+F4, a document window's system menu, a failed open. Each case drives
// real key presses and clicks and then lets the program end its event loop.
//
// A window deleted under its own running event corrupts memory inside Qt,
// which is not instrumented for the sanitizers: this program is meant to be
// run under `valgrind --error-exitcode=1` as well as on its own.

#include "support/app_fixture.h"

#include "framework/ui/application/doc_template.h"
#include "framework/ui/frames/mdi_child_wnd.h"
#include "res/resource_ids.h"

#include <QApplication>
#include <QCursor>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// Far beyond what a run needs, even under valgrind.
constexpr int kLoopLimitMs = 60000;

class ExitPathsTest : public AppTest {
public:
    QWidget* MainWindow() const { return Frame()->GetWidget(); }
    void PressCtrlF4() { PressKeys(QKeySequence(Qt::CTRL | Qt::Key_F4)); }

    // Alt+`title` on the main window, as the user opens a menu; answers the
    // popup that opened.
    QMenu* OpenMenuByKey(Qt::Key title) const
    {
        // Without a window manager nothing gives the activation back to the
        // main window when an earlier popup closes.
        if (!MainWindow()->isActiveWindow())
            QApplication::setActiveWindow(MainWindow());
        QTest::keyClick(MainWindow(), title, Qt::AltModifier);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    void ChooseByKeys(Qt::Key title, std::initializer_list<Qt::Key> keys) const
    {
        QMenu* popup = OpenMenuByKey(title);
        ASSERT_NE(popup, nullptr);
        for (Qt::Key key : keys)
            QTest::keyClick(popup, key);
    }

    static void ClickItem(QMenu* popup, unsigned nID)
    {
        ASSERT_NE(popup, nullptr);
        QAction* item = FindAction(popup, nID);
        ASSERT_NE(item, nullptr);
        const QPoint where = popup->actionGeometry(item).center();
        QTest::mouseMove(popup, where);
        QTest::mouseClick(popup, Qt::LeftButton, {}, where);
    }

    void ChooseByMouse(Qt::Key title, unsigned nID) const { ClickItem(OpenMenuByKey(title), nID); }

    QMdiSubWindow* ActiveSubWindow() const { return ActiveChild() ? ActiveChild()->GetSubWindow() : nullptr; }

    // A click on the close button of the sub-window's title bar.
    void ClickCloseBox() const
    {
        QMdiSubWindow* window = ActiveSubWindow();
        ASSERT_NE(window, nullptr);
        QStyleOptionTitleBar option;
        option.initFrom(window);
        option.titleBarFlags = window->windowFlags();
        option.titleBarState = static_cast<int>(window->windowState());
        option.subControls = QStyle::SC_All;
        if (window == window->mdiArea()->activeSubWindow())
            option.state |= QStyle::State_Active;
        // The title bar lies inside the window's frame, as the sub-window
        // lays it out.
        const int border = window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
        const int height = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, window);
        option.rect = QRect(border, border, window->width() - 2 * border, height - border);
        const QPoint where = window->style()
                                 ->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, window)
                                 .center();
        // On X11 the move goes through the server and comes back later than
        // the click, which would then land on a title bar that has not seen
        // the pointer over its close button: wait until the move is back.
        QTest::mouseMove(window, where);
        const QPoint target = window->mapToGlobal(where);
        ASSERT_TRUE(QTest::qWaitFor([target] { return QCursor::pos() == target; }, kEventDeadlineMs));
        ProcessEvents();
        QTest::mouseClick(window, Qt::LeftButton, {}, where);
    }

    QMenu* OpenSystemMenu() const
    {
        QMdiSubWindow* window = ActiveSubWindow();
        if (!window)
            return nullptr;
        window->showSystemMenu();
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    std::size_t DocumentCount() const { return theApp.GetDocTemplates().front()->GetDocuments().size(); }

    // The program's own event loop until something ends it; answers its
    // exit code (-1: nothing ended it).
    static int RunLoopUntilQuit()
    {
        QObject watchdog;
        QTimer::singleShot(kLoopLimitMs, &watchdog, [] { QCoreApplication::exit(-1); });
        return QApplication::exec();
    }
};

// What a case leaves behind before the program is told to end.
enum class Ends {
    program,   // the case itself ends the program
    document,  // the document and its windows are gone, the program runs on
};

struct ExitPath {
    const char* name;
    bool withDocument;
    void (*act)(ExitPathsTest&);
    Ends ends;
};

const ExitPath kExitPaths[] = {
    {"ExitByMnemonic", false, [](ExitPathsTest& t) { t.ChooseByKeys(Qt::Key_F, {Qt::Key_X}); }, Ends::program},
    {"ExitByArrowAndReturn", false,
     [](ExitPathsTest& t) {
         t.ChooseByKeys(Qt::Key_F, {Qt::Key_Up, Qt::Key_Return});
     },
     Ends::program},
    {"ExitByMouse", false, [](ExitPathsTest& t) { t.ChooseByMouse(Qt::Key_F, ID_APP_EXIT); }, Ends::program},
    {"ExitByMnemonicWithDocument", true, [](ExitPathsTest& t) { t.ChooseByKeys(Qt::Key_F, {Qt::Key_X}); },
     Ends::program},
    {"ExitByMouseWithDocument", true, [](ExitPathsTest& t) { t.ChooseByMouse(Qt::Key_F, ID_APP_EXIT); }, Ends::program},
    {"MainCloseBox", true, [](ExitPathsTest& t) { t.MainWindow()->windowHandle()->close(); }, Ends::program},
    {"CloseByMnemonic", true, [](ExitPathsTest& t) { t.ChooseByKeys(Qt::Key_F, {Qt::Key_C}); }, Ends::document},
    {"CloseByMouse", true, [](ExitPathsTest& t) { t.ChooseByMouse(Qt::Key_F, ID_FILE_CLOSE); }, Ends::document},
    {"CloseBox", true, [](ExitPathsTest& t) { t.ClickCloseBox(); }, Ends::document},
    {"CtrlF4", true, [](ExitPathsTest& t) { t.PressCtrlF4(); }, Ends::document},
    {"SystemMenuCloseByKey", true,
     [](ExitPathsTest& t) {
         QMenu* menu = t.OpenSystemMenu();
         ASSERT_NE(menu, nullptr);
         QTest::keyClick(menu, Qt::Key_C);
     },
     Ends::document},
    {"SystemMenuCloseByMouse", true, [](ExitPathsTest& t) { ExitPathsTest::ClickItem(t.OpenSystemMenu(), 0xF060); },
     Ends::document},
};

class ExitPathTest : public ExitPathsTest, public ::testing::WithParamInterface<ExitPath> {};

TEST_P(ExitPathTest, EndsTheLoopNormally)
{
    const ExitPath& path = GetParam();
    if (path.withDocument) {
        ASSERT_NE(NewDocument(), nullptr);
        ASSERT_EQ(Frame()->GetCurrentMenu()->GetMenuId(), IDR_SPECTRTYPE);
    }
    path.act(*this);
    if (path.ends == Ends::document) {
        ProcessEvents();
        EXPECT_EQ(ActiveChild(), nullptr);
        EXPECT_EQ(DocumentCount(), 0u);
        EXPECT_EQ(Frame()->GetCurrentMenu()->GetMenuId(), IDR_MAINFRAME);
        ChooseByKeys(Qt::Key_F, {Qt::Key_X});
    }
    EXPECT_EQ(RunLoopUntilQuit(), 0);
    EXPECT_EQ(theApp.GetMainWnd(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Paths, ExitPathTest, ::testing::ValuesIn(kExitPaths),
                         [](const ::testing::TestParamInfo<ExitPath>& param) { return std::string(param.param.name); });

// Open makes a document window and destroys it again inside the command
// when the file cannot be read; the program runs on.
TEST_F(ExitPathsTest, FailedOpenFromTheMenu)
{
    m_fileDialogs->ChooseFile(CString("/nonexistent-folder/missing.asc"));
    ChooseByKeys(Qt::Key_F, {Qt::Key_O});
    ProcessEvents();
    EXPECT_EQ(m_messages->Messages().size(), 1u);
    EXPECT_EQ(DocumentCount(), 0u);
    EXPECT_TRUE(Frame()->GetChildren().empty());
    ChooseByKeys(Qt::Key_F, {Qt::Key_X});
    EXPECT_EQ(RunLoopUntilQuit(), 0);
}

}  // namespace
