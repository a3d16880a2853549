// The command table: which commands each state offers through menus,
// toolbar buttons and keys, and what the menus and the message pane show.

#include "support/fake_print_services.h"
#include "support/print_fixture.h"

#include "app/spectrel_doc.h"
#include "framework/ui/frames/mdi_child_wnd.h"
#include "framework/ui/control_bars/tool_bar.h"
#include "res/resource_ids.h"

#include <QApplication>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMainWindow>
#include <QMdiArea>
#include <QTest>
#include <QToolBar>

#include <optional>
#include <vector>

namespace {

// Compares the running program with a hand-written table of expectations, once with no document
// window and once with one active. The parameterized test walks the rows of CommandTable() and
// puts the program back into its state before each row and each key, because running a command can
// change that state. The plain tests after it start from the fixture's fresh program and cover
// what a row cannot hold: titles, item order, check marks, prompts and the window list. The values
// here are bits, so a row's bars can be tested against the one bar that its state shows.
enum Bars : unsigned { kNone = 0, k128 = 1, k129 = 2, kBoth = 3 };

// Rows are filled by position, so the two availability flags must stay in this order: without a
// document first, then with one. A new field in the middle would shift the values of each row.
struct CommandRow {
    unsigned id;
    const char* popup;  // the menu that holds its item, if any
    unsigned bars;      // the menu bars with that item
    bool button;        // on the toolbar
    // Each sequence is pressed on its own, in a freshly entered state; an empty list means that no
    // key is tried.
    std::vector<QKeySequence> keys;
    bool withoutDocument;  // available with no document window
    bool withDocument;     // available with one active
};

// Joins modifier and key into one keystroke. Passed to QKeySequence as two arguments they would
// mean two strokes, one after the other.
QKeySequence Chord(Qt::Modifier modifier, Qt::Key key)
{
    return QKeySequence(modifier | key);
}
QKeySequence kCtrl(Qt::Key key)
{
    return Chord(Qt::CTRL, key);
}

// Built on the first call and shared by reference afterwards. Some rows are unavailable in both
// states: the recent-file entry, which is still empty, and the edit and pane commands, whose keys
// must arrive all the same. A row without popup, button or key, such as ID_FILE_PRINT_DIRECT,
// mainly checks that the toolbar has no button for it.
const std::vector<CommandRow>& CommandTable()
{
    static const std::vector<CommandRow> rows = {
        {ID_FILE_NEW, nullptr, kNone, false, {kCtrl(Qt::Key_N)}, true, true},
        {ID_FILE_OPEN, "&File", kBoth, true, {kCtrl(Qt::Key_O)}, true, true},
        {ID_FILE_CLOSE, "&File", kBoth, false, {}, false, true},
        {ID_FILE_SAVE, nullptr, kNone, false, {kCtrl(Qt::Key_S)}, false, true},
        {ID_FILE_SAVE_AS, "&File", k129, true, {}, false, true},
        {ID_FILE_PREFERENCES, "&File", k129, false, {}, false, true},
        {ID_FILE_PRINT, "&File", k129, true, {kCtrl(Qt::Key_P)}, false, true},
        {ID_FILE_PRINT_DIRECT, nullptr, kNone, false, {}, false, true},
        {ID_FILE_PRINT_PREVIEW, "&File", k129, false, {}, false, true},
        {ID_FILE_PRINT_SETUP, "&File", kBoth, false, {}, true, true},
        {ID_FILE_MRU_FILE1, "&File", kBoth, false, {}, false, false},
        {ID_APP_EXIT, "&File", kBoth, false, {}, true, true},
        {ID_VIEW_TOOLBAR, "&View", kBoth, false, {}, true, true},
        {ID_VIEW_STATUS_BAR, "&View", kBoth, false, {}, true, true},
        {ID_WINDOW_NEW, "&Window", k129, false, {}, false, true},
        {ID_WINDOW_NEW_PLOT, "&Window", k129, true, {}, false, true},
        {ID_WINDOW_CASCADE, "&Window", k129, false, {}, false, true},
        {ID_WINDOW_TILE_HORZ, "&Window", k129, false, {}, false, true},
        {ID_WINDOW_ARRANGE, "&Window", k129, false, {}, false, true},
        {ID_APP_ABOUT, "&Help", kBoth, true, {}, true, true},
        {ID_EDIT_UNDO, nullptr, kNone, false, {kCtrl(Qt::Key_Z), Chord(Qt::ALT, Qt::Key_Backspace)}, false, false},
        {ID_EDIT_CUT, nullptr, kNone, false, {kCtrl(Qt::Key_X), Chord(Qt::SHIFT, Qt::Key_Delete)}, false, false},
        {ID_EDIT_COPY, nullptr, kNone, false, {kCtrl(Qt::Key_C), kCtrl(Qt::Key_Insert)}, false, false},
        {ID_EDIT_PASTE, nullptr, kNone, false, {kCtrl(Qt::Key_V), Chord(Qt::SHIFT, Qt::Key_Insert)}, false, false},
        {ID_NEXT_PANE, nullptr, kNone, false, {QKeySequence(Qt::Key_F6)}, false, false},
        {ID_PREV_PANE, nullptr, kNone, false, {Chord(Qt::SHIFT, Qt::Key_F6)}, false, false},
    };
    return rows;
}

// Ctrl+P runs the print command: its dialogs and job go to fake print services.
class CommandTableTest : public PrintFixture<FakePrintServices>, public ::testing::WithParamInterface<bool> {
protected:
    // The state under test: no document window, or one active.
    void EnterState()
    {
        // Closing comes first in both states, so a document made by the previous key, for example
        // by Ctrl+N, does not carry over into the next check.
        theApp.CloseAllDocuments();
        ProcessEvents();
        if (GetParam()) {
            ASSERT_NE(NewDocument(), nullptr);
        }
    }
};

TEST_P(CommandTableTest, EveryCommandIsOfferedExactlyAsTheTableSays)
{
    const bool withDocument = GetParam();
    // The one bar on show in this state, as a single bit to test against row.bars.
    const unsigned bar = withDocument ? k129 : k128;
    for (const CommandRow& row : CommandTable()) {
        SCOPED_TRACE(row.id);
        EnterState();
        const bool expected = withDocument ? row.withDocument : row.withoutDocument;
        // The bit chosen above is right only if the frame has really switched its menu, so the
        // test stops here when it has not.
        ASSERT_EQ(Frame()->GetCurrentMenu()->GetMenuId(), withDocument ? IDR_SPECTRTYPE : IDR_MAINFRAME);

        // The menu item, in the bars that have one.
        QAction* item = row.popup ? FindAction(OpenPopup(row.popup), row.id) : nullptr;
        // Save As has k129, which is 2: without a document bar is 1, 2 & 1 is 0 and no item may be
        // found; with one, 2 & 2 is 2 and the item must be there. A row without a popup has kNone
        // and agrees with the null item in both states.
        EXPECT_EQ(item != nullptr, (row.bars & bar) != 0);
        if (item) {
            EXPECT_EQ(item->isEnabled(), expected);
        }

        // The toolbar button, after the application has fallen idle.
        theApp.OnIdle(0);
        QAction* button = Frame()->GetToolBar().GetButtonAction(row.id);
        // The toolbar has the same buttons in both states; a document changes only whether they
        // are enabled.
        EXPECT_EQ(button != nullptr, row.button);
        if (button) {
            EXPECT_EQ(button->isEnabled(), expected);
        }

        // The keys: delivered to the frame, and run only when available.
        for (const QKeySequence& keys : row.keys) {
            SCOPED_TRACE(keys.toString().toStdString());
            // The menu was opened, or an earlier key of this row has run its command, so the state
            // is set up again for each key.
            EnterState();
            // Created after the state is entered, so that only what the key itself causes is
            // counted.
            spectrel::CommandRecorder recorder(theApp);
            PressKeys(keys);
            // A key of an unavailable command must still be delivered, once, but marked as not
            // run: Ctrl+S without a document gives {ID_FILE_SAVE, false}. The size is asserted
            // because the next line reads the first element.
            ASSERT_EQ(recorder.Commands().size(), 1u);
            EXPECT_EQ(recorder.Commands()[0], (spectrel::DeliveredCommand {row.id, expected}));
        }
        // No command of the row may have put up a message box, as a failing handler would.
        EXPECT_TRUE(m_messages->Messages().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(States, CommandTableTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& state) {
                             // Names the two instances in the test output instead of numbering
                             // them; GoogleTest accepts only letters, digits and underscores here.
                             return state.param ? "WithDocumentWindow" : "WithoutDocumentWindow";
                         });

using CommandTest = AppTest;

TEST_F(CommandTest, CtrlNMakesNumberedNewDocumentsThoughNoMenuOffersNew)
{
    // No document is open yet, so these are the popups of the bar without a Window menu.
    for (QMenu* popup : Frame()->GetCurrentMenu()->Popups())
        EXPECT_EQ(FindAction(popup, ID_FILE_NEW), nullptr);
    CSpectrelDoc* first = NewDocument();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTitle(), "Spectrel1");
    CSpectrelDoc* second = NewDocument();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetTitle(), "Spectrel2");
    // Numbers are not reused after their documents close.
    theApp.CloseAllDocuments();
    ProcessEvents();
    EXPECT_EQ(NewDocument()->GetTitle(), "Spectrel3");
}

TEST_F(CommandTest, MenuBarFollowsTheActiveDocumentWindow)
{
    // Asks for the menu bar anew on each call, so each list shows the bar as it is at that moment.
    const auto titles = [this] {
        QStringList list;
        for (QAction* action : Frame()->GetMainWindow()->menuBar()->actions())
            list << action->text();
        return list;
    };
    EXPECT_EQ(titles(), QStringList({"&File", "&View", "&Help"}));
    NewDocument();
    EXPECT_EQ(titles(), QStringList({"&File", "&View", "&Window", "&Help"}));
    // Closes the only document window, after which the shorter bar must come back.
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_F4));
    EXPECT_EQ(Frame()->MDIGetActive(), nullptr);
    EXPECT_EQ(titles(), QStringList({"&File", "&View", "&Help"}));
}

TEST_F(CommandTest, FileMenusHoldTheirItemsInOrder)
{
    // Opens the popup again on each call, so the second list comes from the bar that the new
    // document brought. The text after a tab is the shortcut that the menu shows.
    const auto itemTexts = [this] {
        QStringList list;
        for (QAction* action : OpenPopup("&File")->actions())
            list << (action->isSeparator() ? QString("-") : action->text());
        return list;
    };
    EXPECT_EQ(itemTexts(),
              QStringList({"&Open...\tCtrl+O", "-", "P&rint Setup...", "-", "Recent File", "-", "&Close", "E&xit"}));
    NewDocument();
    EXPECT_EQ(itemTexts(),
              QStringList({"&Open...\tCtrl+O", "&Close", "Save &As...", "Preferences", "-", "&Print...\tCtrl+P",
                           "Print Pre&view", "P&rint Setup...", "-", "Recent File", "-", "E&xit"}));
}

TEST_F(CommandTest, ViewCommandsToggleTheirBarsAndCheckMarks)
{
    struct Toggle {
        unsigned id;
        QWidget* bar;
        bool areaGrows;  // the banner band is taller than the toolbar and keeps its row
    };
    const Toggle toggles[] = {
        {ID_VIEW_TOOLBAR, Frame()->GetToolBar().GetWidget(), false},
        {ID_VIEW_STATUS_BAR, Frame()->GetStatusBar().GetWidget(), true},
    };
    for (const Toggle& toggle : toggles) {
        SCOPED_TRACE(toggle.id);
        QAction* item = FindAction(OpenPopup("&View"), toggle.id);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isChecked());
        // Taken while both bars show; the same height must return once the bar is back.
        const int areaHeight = Frame()->GetMdiArea()->height();
        item->trigger();
        ProcessEvents();
        EXPECT_FALSE(toggle.bar->isVisible());
        EXPECT_FALSE(FindAction(OpenPopup("&View"), toggle.id)->isChecked());
        // Compares two truth values: hiding the status bar must give its row to the document area,
        // while hiding the toolbar must not make the area taller.
        EXPECT_EQ(Frame()->GetMdiArea()->height() > areaHeight, toggle.areaGrows);
        FindAction(OpenPopup("&View"), toggle.id)->trigger();
        ProcessEvents();
        EXPECT_TRUE(toggle.bar->isVisible());
        EXPECT_TRUE(FindAction(OpenPopup("&View"), toggle.id)->isChecked());
        EXPECT_EQ(Frame()->GetMdiArea()->height(), areaHeight);
    }
    // With the toolbar hidden the banner band stays.
    Frame()->PostCommand(ID_VIEW_TOOLBAR);
    ProcessEvents();
    EXPECT_TRUE(Frame()->GetBannerBar().GetWidget()->isVisible());
}

TEST_F(CommandTest, MessagePaneShowsPromptsOfHighlightedItems)
{
    RunUntilIdle();
    EXPECT_EQ(MessagePane(), "Ready");
    NewDocument();
    struct Highlight {
        unsigned id;
        const char* text;
    };
    // The order matters for the empty prompts: Preferences follows Close and 0 follows Minimize,
    // so a prompt left over from the step before would be noticed.
    const Highlight highlights[] = {
        {ID_FILE_CLOSE, "Close the active document"},
        {ID_FILE_PREFERENCES, ""},
        {ID_FILE_MRU_FILE1, "Open this document"},
        {ID_APP_EXIT, "Quit the application; prompts to save documents"},
        {ID_WINDOW_TILE_HORZ, "Arrange windows as non-overlapping tiles"},
        {ID_WINDOW_NEW_PLOT, "Open a plot window for the active document"},
        {AFX_IDM_FIRST_MDICHILD, "Activate this window"},
        {0xF060 /* Close in a system menu */, "Close the active window and prompts to save the documents"},
        {0xF120 /* Restore */, "Restore the window to normal size"},
        {0xF020 /* Minimize */, "Reduce the window to an icon"},
        {0, ""},
    };
    for (const Highlight& highlight : highlights) {
        SCOPED_TRACE(highlight.id);
        // Calls the frame's handler directly, with no popup open, so commands that have no item in
        // these menus can be tried too.
        Frame()->OnMenuSelect(highlight.id);
        EXPECT_EQ(MessagePane(), highlight.text);
    }
    Frame()->OnExitMenuLoop();
    EXPECT_EQ(MessagePane(), "Ready");
}

// A grayed item shows its prompt when the pointer or the arrow keys reach
// it on the open popup, as an enabled one does. No document: Close and the
// empty recent-file entry are grayed.
TEST_F(CommandTest, GrayedItemsShowTheirPromptOnAnOpenPopup)
{
    QWidget* window = Frame()->GetWidget();
    QTest::keyClick(window, Qt::Key_F, Qt::AltModifier);
    // The cast gives null when no popup opened or when it is not a menu.
    auto* file = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(file, nullptr);
    struct Step {
        const char* how;
        Qt::Key key;   // or the pointer onto `nID` when Qt::Key_unknown
        unsigned nID;  // the item highlighted after the step
        bool enabled;
        const char* prompt;
    };
    // Each key step starts where the step before ended. The pointer leaves Exit highlighted; Up
    // goes to Close, Up again passes the separator to the recent-file entry, and two Downs lead
    // back through Close to Exit.
    const Step steps[] = {
        {"pointer", Qt::Key_unknown, ID_FILE_CLOSE, false, "Close the active document"},
        {"pointer", Qt::Key_unknown, ID_FILE_OPEN, true, "Open an existing document"},
        {"pointer", Qt::Key_unknown, ID_FILE_MRU_FILE1, false, "Open this document"},
        {"pointer", Qt::Key_unknown, ID_APP_EXIT, true, "Quit the application; prompts to save documents"},
        {"key", Qt::Key_Up, ID_FILE_CLOSE, false, "Close the active document"},
        {"key", Qt::Key_Up, ID_FILE_MRU_FILE1, false, "Open this document"},
        {"key", Qt::Key_Down, ID_FILE_CLOSE, false, "Close the active document"},
        {"key", Qt::Key_Down, ID_APP_EXIT, true, "Quit the application; prompts to save documents"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.how << " to " << step.nID);
        QAction* item = FindAction(file, step.nID);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isEnabled(), step.enabled);
        if (step.key == Qt::Key_unknown)
            QTest::mouseMove(file, file->actionGeometry(item).center());
        else
            QTest::keyClick(file, step.key);
        // Must hold for a disabled item too; in Qt it depends on the style whether a disabled menu
        // item can become the active one.
        EXPECT_EQ(file->activeAction(), item);
        EXPECT_EQ(MessagePane(), step.prompt);
    }
    // Return on a grayed item runs nothing and leaves the menu open.
    QTest::keyClick(file, Qt::Key_Up);
    // Stops the test unless Close is highlighted, since Return on the item below it would run
    // Exit.
    ASSERT_EQ(file->activeAction(), FindAction(file, ID_FILE_CLOSE));
    const spectrel::CommandRecorder recorder(theApp);
    QTest::keyClick(file, Qt::Key_Return);
    ProcessEvents();
    // Checked after the events are processed, so a command that was only queued by Return would
    // have been seen as well.
    EXPECT_TRUE(recorder.Commands().empty());
    EXPECT_TRUE(file->isVisible());
    file->hide();
    ProcessEvents();
    EXPECT_EQ(MessagePane(), "Ready");
}

TEST_F(CommandTest, HoveringMenuItemsSetsThePromptAndClosingRestoresReady)
{
    NewDocument();
    QMenu* file = OpenPopup("&File");
    // Emits the menu's signals by hand, without pointer or keys, which tests just the path from
    // the menu to the message pane.
    emit file->hovered(FindAction(file, ID_FILE_CLOSE));
    EXPECT_EQ(MessagePane(), "Close the active document");
    emit file->hovered(FindAction(file, ID_FILE_PREFERENCES));
    EXPECT_EQ(MessagePane(), "");
    emit file->aboutToHide();
    EXPECT_EQ(MessagePane(), "Ready");
}

TEST_F(CommandTest, WindowMenuListsTheDocumentWindows)
{
    NewDocument();
    NewDocument();
    QMenu* window = OpenPopup("&Window");
    // The windows have consecutive ids from this one on, so the second window is at + 1 and, with
    // two windows, + 2 must stay unused.
    QAction* first = FindAction(window, AFX_IDM_FIRST_MDICHILD);
    QAction* second = FindAction(window, AFX_IDM_FIRST_MDICHILD + 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->text(), "&1 Spectrel1");
    EXPECT_EQ(second->text(), "&2 Spectrel2");
    // The window made last is the active one and carries the check mark; triggering the first
    // entry below moves both to the first window.
    EXPECT_TRUE(second->isChecked());
    EXPECT_FALSE(first->isChecked());
    first->trigger();
    ProcessEvents();
    EXPECT_EQ(Frame()->GetActiveDocument()->GetTitle(), "Spectrel1");
    // Opening the menu again rebuilds the list without duplicates.
    window = OpenPopup("&Window");
    EXPECT_EQ(FindAction(window, AFX_IDM_FIRST_MDICHILD + 2), nullptr);
    EXPECT_TRUE(FindAction(window, AFX_IDM_FIRST_MDICHILD)->isChecked());
}

}  // namespace
