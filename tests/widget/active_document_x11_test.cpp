// The active document stays the user's under a window manager: after each
// dialog, modal loop or status window the document window that was active
// is active again, in front and with the focus; a closed window gives way
// to the one active before it; the Window menu brings up any window, a
// minimised one restored, and Cascade and Tile leave the icon row free.
// Every route is driven by real key presses and clicks (xdotool), and the
// active document is told by the file that a following Ctrl+S writes.

#include "support/fake_print_services.h"
#include "support/print_fixture.h"

#include "framework/base/standard_ids.h"
#include "res/resource_ids.h"
#include "framework/ui/frames/mdi_child_wnd.h"
#include "framework/ui/printing/print_preview.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

// Last: Xlib's macros clash with Qt's names.
#include "support/x11_display.h"

#include <functional>

namespace {

// True when the X server has `window` where Qt has it: positions that Qt
// computes are then where the pointer goes.
bool PlacedAsOnTheServer(QWidget* window)
{
    Display* display = XDisplay();
    if (!display)
        return false;
    int x = 0;
    int y = 0;
    ::Window child = 0;
    // Asks the server where the window's own (0, 0) lies on the root window. Qt's idea of the
    // place can lag behind while the window manager moves or frames a window, and a click computed
    // then would miss.
    if (!XTranslateCoordinates(display, static_cast<::Window>(window->winId()), DefaultRootWindow(display), 0, 0, &x,
                               &y, &child))
        return false;
    return QPoint(x, y) == window->mapToGlobal(QPoint(0, 0));
}

// Waits for xdotool to exit, and fails when it is late or reports an error. A failed ASSERT leaves
// only the function it stands in, so callers go on; the loops over routes therefore ask
// HasFatalFailure.
void Xdotool(const QStringList& args)
{
    QProcess xdotool;
    xdotool.start("xdotool", args);
    ASSERT_TRUE(xdotool.waitForFinished(kEventDeadlineMs)) << "xdotool " << args.join(' ').toStdString();
    ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
}

// A file that cannot be opened reads as empty, so a caller that polls needs no case of its own for
// it.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A file of 40 data lines "<name>0" ... "<name>39" after its marker line;
// Ctrl+S with the interval 16 leaves lines 0, 16 and 32 of them.
QByteArray Original(const QString& name)
{
    QByteArray bytes = "header\n#DATA\n";
    for (int i = 0; i < 40; ++i)
        bytes += name.toUtf8() + QByteArray::number(i) + "\n";
    return bytes;
}

// Of the 40 lines, 0, 16 and 32 are selected, and 48 would be past the end. The header and the
// marker line are not stored, so a saved file always differs from its original.
QByteArray Saved(const QString& name)
{
    const QByteArray stem = name.toUtf8();
    return stem + "0\n" + stem + "16\n" + stem + "32\n";
}

constexpr unsigned kSystemClose = 0xF060;

// A modal widget that exists but is not visible counts as none, so waiting on this neither answers
// a dialog too early nor waits for one already hidden.
QWidget* VisibleModal()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() ? modal : nullptr;
}

// Open makes the files and their windows, a route drives the program, and ExpectActive judges the
// result by the windows and by the file that Ctrl+S changes. `m_names` has to follow the open
// documents: Open adds to it, and a test that closes a document takes its name out.
class ActiveDocumentX11Test : public PrintFixture<FakePrintServices> {
public:
    // The routes of the tables drive the program through these.
    using AppTest::Frame;
    using AppTest::m_fileDialogs;
    using PrintFixture::m_services;

    void SetUp() override
    {
        PrintFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // set-up would go on for a test that is already skipped.
        if (IsSkipped())
            return;
        if (!WindowManagerRuns())
            GTEST_SKIP() << "activation and stacking are the window manager's (scripts/x11-session)";
        ASSERT_TRUE(m_folder.isValid());
        // The clicks go to positions that Qt computes, so no test may begin before Qt and the
        // server agree on where the main window is.
        ASSERT_TRUE(QTest::qWaitFor([this] { return PlacedAsOnTheServer(Frame()->GetWidget()); }, kEventDeadlineMs))
            << "the window manager never settled the main window";
    }

    QString PathOf(const QString& name) const { return m_folder.filePath(name + ".asc"); }

    // Opens the files <name>.asc, one after another; the last is active.
    void Open(const QStringList& names)
    {
        for (const QString& name : names) {
            Write(PathOf(name), Original(name));
            ASSERT_NE(theApp.OpenDocumentFile(PathOf(name).toUtf8().constData()), nullptr) << name.toStdString();
            m_names.push_back(name);
        }
        RunUntilIdle();
    }

    // Matches by the full path of the document, not by the title. The answer is null once the
    // window has closed, which the closing test waits for; windows without a document are passed
    // over.
    QMdiSubWindow* WindowOf(const QString& name) const
    {
        for (CMDIChildWnd* child : Frame()->GetChildren())
            if (child->GetActiveDocument() &&
                QString::fromUtf8(child->GetActiveDocument()->GetPathName().GetString()) == PathOf(name))
                return child->GetSubWindow();
        return nullptr;
    }

    // A real click at `global` once the program has seen the pointer there.
    void ClickAt(QPoint global)
    {
        // The watch is made before the pointer moves, so that it is there for both the move and
        // the click. Waiting for each in turn keeps the click from going out before the program
        // has seen the pointer arrive.
        PointerWatch pointer;
        Xdotool({"mousemove", "--sync", QString::number(global.x()), QString::number(global.y())});
        ASSERT_TRUE(pointer.WaitForPointerAt(global))
            << "the pointer never came to " << global.x() << "," << global.y();
        Xdotool({"click", "1"});
        ASSERT_TRUE(pointer.WaitForButton(false)) << "the click never came back";
    }

    // clearmodifiers lets go of modifier keys that are held at the moment, so that they do not mix
    // into the keys sent.
    void Key(const QString& keys) { Xdotool({"key", "--clearmodifiers", keys}); }

    // Clicks the menu bar's `title`, then its item `nID`.
    void ChooseMenuItem(const QString& title, unsigned nID)
    {
        QMenuBar* bar = Frame()->GetMainWindow()->menuBar();
        QAction* menuAction = nullptr;
        // The titles are compared with their mnemonic mark, so callers pass "&File" and not
        // "File".
        for (QAction* action : bar->actions())
            if (action->menu() && action->text() == title)
                menuAction = action;
        ASSERT_NE(menuAction, nullptr) << title.toStdString();
        ClickAt(bar->mapToGlobal(bar->actionGeometry(menuAction).center()));
        QMenu* popup = menuAction->menu();
        // A popup can be visible to Qt before the server has it in its place. The item's position
        // is computed only once both agree.
        ASSERT_TRUE(
            QTest::qWaitFor([popup] { return popup->isVisible() && PlacedAsOnTheServer(popup); }, kEventDeadlineMs));
        QAction* item = FindAction(popup, nID);
        ASSERT_NE(item, nullptr) << nID;
        ClickAt(popup->mapToGlobal(popup->actionGeometry(item).center()));
        // The menu must be gone before the caller's next click or key, which it would otherwise
        // take for itself.
        ASSERT_TRUE(QTest::qWaitFor([popup] { return !popup->isVisible(); }, kEventDeadlineMs));
    }

    // Clicks a caption-bar control of a document window.
    void ClickTitleBar(QMdiSubWindow* window, QStyle::SubControl control)
    {
        QStyleOptionTitleBar option;
        option.initFrom(window);
        option.titleBarFlags = window->windowFlags();
        option.titleBarState = static_cast<int>(window->windowState());
        option.subControls = QStyle::SC_All;
        // initFrom gives the rectangle of the whole window. Cut to the height of the caption, it
        // lets the style place the controls where they are drawn, and the centre of the wanted one
        // is clicked.
        option.rect.setHeight(window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, window));
        const QRect button = window->style()->subControlRect(QStyle::CC_TitleBar, &option, control, window);
        ClickAt(window->mapToGlobal(button.center()));
    }

    // Opens a document window's system menu by its caption icon and
    // chooses the item of the system command `command`.
    void ChooseSystemMenuItem(QMdiSubWindow* window, unsigned command)
    {
        ClickTitleBar(window, QStyle::SC_TitleBarSysMenu);
        QMenu* menu = window->systemMenu();
        ASSERT_TRUE(
            QTest::qWaitFor([menu] { return menu->isVisible() && PlacedAsOnTheServer(menu); }, kEventDeadlineMs));
        QAction* item = FindAction(menu, command);
        ASSERT_NE(item, nullptr) << command;
        ClickAt(menu->mapToGlobal(menu->actionGeometry(item).center()));
    }

    // Answers the next modal dialog once it is shown and active: the
    // dialog runs its own event loop, from which `answer` is called.
    void WhenModalShown(std::function<void(QWidget*)> answer)
    {
        m_answered = false;
        // Until a modal dialog is both visible and active, each call queues the next, so the wait
        // goes on through the dialog's own loop. `answer` is captured by value because it outlives
        // this call, and the main window as context drops the timer if that window goes.
        QTimer::singleShot(0, Frame()->GetWidget(), [this, answer] {
            QWidget* modal = VisibleModal();
            if (!modal || !modal->isActiveWindow()) {
                WhenModalShown(answer);
                return;
            }
            answer(modal);
            // Set only after `answer` has returned. Keys that it sent may still be on their way
            // then, so callers also wait for the dialog to disappear.
            m_answered = true;
        });
    }

    // Chooses the menu item whose dialog is answered by a key.
    void AnswerDialogOf(const QString& title, unsigned nID, const QString& key)
    {
        // Set up before the menu is used, since the dialog may come up while ChooseMenuItem is
        // still waiting. Both conditions are needed below: no visible modal is also true before
        // the dialog appears, and `m_answered` is also true before it has closed.
        WhenModalShown([this, key](QWidget*) { Key(key); });
        ChooseMenuItem(title, nID);
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_answered && !VisibleModal(); }, kEventDeadlineMs))
            << "the dialog did not come up and go";
    }

    // Any matching entry ends the wait, even an old one. The print routes therefore clear the log
    // first, or the "end-doc" of an earlier route would let them pass at once.
    void WaitForLog(const std::string& entry)
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [this, entry] {
                return std::find(m_services.log.begin(), m_services.log.end(), entry) != m_services.log.end();
            },
            kEventDeadlineMs))
            << entry;
    }

    // The document of `name` is the one the user works in: its window is
    // the active one, in front, the main window is active and the focus is
    // in that window; a Ctrl+S then writes its file and no other.
    void ExpectActive(const QString& name)
    {
        QMdiSubWindow* window = WindowOf(name);
        ASSERT_NE(window, nullptr);
        RunUntilIdle();
        QWidget* main = Frame()->GetWidget();
        ASSERT_TRUE(
            QTest::qWaitFor([main] { return main->isActiveWindow() && QApplication::focusWidget(); }, kEventDeadlineMs))
            << "the main window did not become active again";
        RunUntilIdle();
        ASSERT_NE(ActiveChild(), nullptr);
        EXPECT_EQ(ActiveChild()->GetSubWindow(), window)
            << "active: " << ActiveChild()->GetWindowText().GetString() << ", expected " << name.toStdString();
        EXPECT_FALSE(window->isMinimized());
        // In stacking order the last window of the list is the topmost.
        EXPECT_EQ(Frame()->GetMdiArea()->subWindowList(QMdiArea::StackingOrder).last(), window) << "not in front";
        EXPECT_TRUE(window->isAncestorOf(QApplication::focusWidget()))
            << "the focus is in " << QApplication::focusWidget()->metaObject()->className();

        // Every file gets its full content back before the key, so any difference found afterwards
        // comes from this Ctrl+S. The documents still hold all their 40 lines, so each save writes
        // the same three.
        for (const QString& other : m_names)
            Write(PathOf(other), Original(other));
        Key("ctrl+s");
        const auto anyWritten = [this] {
            for (const QString& other : m_names)
                if (Contents(PathOf(other)) != Original(other))
                    return true;
            return false;
        };
        ASSERT_TRUE(QTest::qWaitFor(anyWritten, kEventDeadlineMs)) << "Ctrl+S wrote nothing";
        // Gives a wrong second write time to happen before the files are compared. With a and b
        // open and b expected, b.asc must hold b0, b16 and b32, and a.asc must be untouched.
        RunUntilIdle();
        for (const QString& other : m_names)
            EXPECT_EQ(Contents(PathOf(other)).toStdString(),
                      (other == name ? Saved(other) : Original(other)).toStdString())
                << other.toStdString() << ".asc";
        // Puts the originals back, so that a later route can tell its own save from this one.
        for (const QString& other : m_names)
            Write(PathOf(other), Original(other));
    }

    QTemporaryDir m_folder;
    QStringList m_names;
    bool m_answered = false;
};

TEST_F(ActiveDocumentX11Test, EveryDialogAndStatusWindowGivesTheActiveDocumentBack)
{
    Open({"a", "b"});
    struct Route {
        const char* name;
        std::function<void(ActiveDocumentX11Test&)> run;
    };
    // b was opened last and is the one to come back to, and a is the window that could wrongly
    // take its place. A route that changes the answer of the print dialog or the page hook sets it
    // back before it ends, since all routes share one set of services.
    const Route routes[] = {
        {"Ctrl+P, Enter: printed",
         [](ActiveDocumentX11Test& t) {
             t.m_services.log.clear();
             t.Key("ctrl+p");
             t.WaitForLog("end-doc");
         }},
        {"Ctrl+P: cancelled in the print dialog",
         [](ActiveDocumentX11Test& t) {
             t.m_services.printDialog = [](QPrinter&, CString&) { return false; };
             // The count is taken before the key is sent, and the wait is for a higher one, so
             // dialogs of earlier routes do not count.
             const int before = t.m_services.printDialogs;
             t.Key("ctrl+p");
             ASSERT_TRUE(
                 QTest::qWaitFor([&t, before] { return t.m_services.printDialogs > before; }, kEventDeadlineMs));
             t.m_services.printDialog = [](QPrinter&, CString&) { return true; };
         }},
        {"Ctrl+P: cancelled in the status window",
         [](ActiveDocumentX11Test& t) {
             t.m_services.log.clear();
             // Cancels from inside the print job: the hook looks for the visible status window by
             // its object name and rejects it. The route waits for "abort-doc", which shows that
             // the job was given up and not finished.
             t.m_services.afterPage = [] {
                 for (QWidget* widget : QApplication::topLevelWidgets())
                     if (widget->objectName() == "PrintStatusDialog" && widget->isVisible())
                         static_cast<QDialog*>(widget)->reject();
             };
             t.Key("ctrl+p");
             t.WaitForLog("abort-doc");
             // Left in place, the hook would cancel the jobs of the routes that follow as well.
             t.m_services.afterPage = nullptr;
         }},
        {"Ctrl+P: print to file",
         [](ActiveDocumentX11Test& t) {
             t.m_services.log.clear();
             const QString output = t.m_folder.filePath("out.prn");
             t.m_services.printDialog = [output](QPrinter& printer, CString&) {
                 printer.setOutputFileName(output);
                 return true;
             };
             t.m_services.printFile = CString(output.toUtf8().constData());
             t.Key("ctrl+p");
             t.WaitForLog("end-doc");
             t.m_services.printDialog = [](QPrinter&, CString&) { return true; };
         }},
        {"direct print, as the shell asks for it",
         [](ActiveDocumentX11Test& t) {
             t.m_services.log.clear();
             t.Frame()->PostCommand(ID_FILE_PRINT_DIRECT);
             t.WaitForLog("end-doc");
         }},
        {"File > Print Setup...",
         [](ActiveDocumentX11Test& t) {
             const int before = t.m_services.setupDialogs;
             t.ChooseMenuItem("&File", ID_FILE_PRINT_SETUP);
             ASSERT_TRUE(
                 QTest::qWaitFor([&t, before] { return t.m_services.setupDialogs > before; }, kEventDeadlineMs));
         }},
        {"File > Print Preview, Esc",
         [](ActiveDocumentX11Test& t) {
             t.ChooseMenuItem("&File", ID_FILE_PRINT_PREVIEW);
             QMdiSubWindow* window = t.WindowOf("b");
             // Esc may be sent only once the preview is up in b's window. The second wait then
             // sees it gone from the same window, which itself stays open.
             ASSERT_TRUE(
                 QTest::qWaitFor([window] { return spectrel::PrintPreview::Of(window) != nullptr; }, kEventDeadlineMs));
             RunUntilIdle();
             t.Key("Escape");
             ASSERT_TRUE(
                 QTest::qWaitFor([window] { return spectrel::PrintPreview::Of(window) == nullptr; }, kEventDeadlineMs));
         }},
        {"Help > About, Enter", [](ActiveDocumentX11Test& t) { t.AnswerDialogOf("&Help", ID_APP_ABOUT, "Return"); }},
        {"File > Preferences, Esc",
         [](ActiveDocumentX11Test& t) { t.AnswerDialogOf("&File", ID_FILE_PREFERENCES, "Escape"); }},
        {"File > Preferences, Enter",
         [](ActiveDocumentX11Test& t) { t.AnswerDialogOf("&File", ID_FILE_PREFERENCES, "Return"); }},
        {"Ctrl+O, cancelled",
         [](ActiveDocumentX11Test& t) {
             const std::size_t before = t.m_fileDialogs->Requests().size();
             // The answer is given before the key, so it is ready when the program asks for a
             // file. The larger number of requests shows that the dialog really was asked for.
             t.m_fileDialogs->Cancel();
             t.Key("ctrl+o");
             ASSERT_TRUE(QTest::qWaitFor([&t, before] { return t.m_fileDialogs->Requests().size() > before; },
                                         kEventDeadlineMs));
         }},
        {"File > Save As..., cancelled",
         [](ActiveDocumentX11Test& t) {
             const std::size_t before = t.m_fileDialogs->Requests().size();
             t.m_fileDialogs->Cancel();
             t.ChooseMenuItem("&File", ID_FILE_SAVE_AS);
             ASSERT_TRUE(QTest::qWaitFor([&t, before] { return t.m_fileDialogs->Requests().size() > before; },
                                         kEventDeadlineMs));
         }},
        {"File > Save As... onto its own file",
         [](ActiveDocumentX11Test& t) {
             t.m_fileDialogs->ChooseFile(CString(t.PathOf("b").toUtf8().constData()));
             t.ChooseMenuItem("&File", ID_FILE_SAVE_AS);
             // Before this route b.asc holds its original, so finding the three saved lines proves
             // that the save took place.
             ASSERT_TRUE(QTest::qWaitFor([&t] { return Contents(t.PathOf("b")) == Saved("b"); }, kEventDeadlineMs));
         }},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        // Each route starts from b, active and with the focus.
        Frame()->MDIActivate(AfxChildOf(WindowOf("b")));
        // The focus is set as well as the active window, since ExpectActive also checks that it
        // comes back.
        WindowOf("b")->widget()->setFocus();
        RunUntilIdle();
        route.run(*this);
        // A failed ASSERT in a route has left only its lambda. Going on would report further
        // failures from a state that no route expects.
        if (HasFatalFailure())
            return;
        ExpectActive("b");
    }
}

TEST_F(ActiveDocumentX11Test, ClosingGivesWayToTheWindowActiveBefore)
{
    struct Route {
        const char* name;
        std::function<void(ActiveDocumentX11Test&)> close;
    };
    const Route routes[] = {
        {"File > Close", [](ActiveDocumentX11Test& t) { t.ChooseMenuItem("&File", ID_FILE_CLOSE); }},
        {"Ctrl+F4", [](ActiveDocumentX11Test& t) { t.Key("ctrl+F4"); }},
        {"the close box",
         [](ActiveDocumentX11Test& t) { t.ClickTitleBar(t.WindowOf("c"), QStyle::SC_TitleBarCloseButton); }},
        {"the system menu's Close",
         [](ActiveDocumentX11Test& t) { t.ChooseSystemMenuItem(t.WindowOf("c"), kSystemClose); }},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        Open({"a", "b", "c"});
        // B, then C, each by its Window-menu entry.
        for (const char* name : {"b", "c"}) {
            // The entries follow the order of opening: 'b' - 'a' is 1, the second entry, and c is
            // the third. After both choices the order of use ends with b, c, so closing c must
            // bring back b.
            ChooseMenuItem("&Window", AFX_IDM_FIRST_MDICHILD + (name[0] - 'a'));
            ASSERT_TRUE(QTest::qWaitFor([this, name] { return ActiveChild()->GetSubWindow() == WindowOf(name); },
                                        kEventDeadlineMs))
                << name;
        }
        route.close(*this);
        ASSERT_TRUE(QTest::qWaitFor([this] { return WindowOf("c") == nullptr; }, kEventDeadlineMs)) << "c stayed open";
        // The file of c stays on the disk but has no window now, so ExpectActive should no longer
        // write or compare it.
        m_names.removeAll("c");
        ExpectActive("b");
        if (HasFatalFailure())
            return;
        // Each route opens a, b and c anew. Open only appends to `m_names`, so the names are
        // cleared along with the documents.
        theApp.CloseAllDocuments();
        m_names.clear();
        RunUntilIdle();
    }
}

TEST_F(ActiveDocumentX11Test, TheWindowMenuBringsUpAMinimisedWindowAndArrangingLeavesTheIconsFree)
{
    QStringList names;
    // Twelve documents are more than the Window menu lists directly, so "More Windows..." appears,
    // and enough windows stay open for the arranging to press on the icons.
    for (int i = 1; i <= 12; ++i)
        names.push_back(QString("doc%1").arg(i));
    Open(names);
    ChooseMenuItem("&Window", ID_WINDOW_TILE_HORZ);
    // Three windows minimised; doc1, minimised last, is the active one.
    for (const char* name : {"doc3", "doc2", "doc1"})
        WindowOf(name)->showMinimized();
    Frame()->MDIActivate(AfxChildOf(WindowOf("doc1")));
    RunUntilIdle();
    // The starting point must hold: a minimised window can be the active one, and choosing its
    // entry must still restore it.
    ASSERT_EQ(ActiveChild()->GetSubWindow(), WindowOf("doc1"));
    ChooseMenuItem("&Window", ID_WINDOW_ARRANGE);
    for (unsigned command : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ}) {
        SCOPED_TRACE(command == ID_WINDOW_CASCADE ? "Cascade" : "Tile");
        ChooseMenuItem("&Window", command);
        RunUntilIdle();
        const QList<QMdiSubWindow*> windows = Frame()->GetMdiArea()->subWindowList();
        for (QMdiSubWindow* icon : windows) {
            if (!icon->isMinimized())
                continue;
            // Each minimised window is compared with each open one: three icons and nine windows
            // give 27 pairs for each command, and not one pair may overlap.
            for (QMdiSubWindow* window : windows)
                if (!window->isMinimized()) {
                    EXPECT_FALSE(window->geometry().intersects(icon->geometry()))
                        << window->windowTitle().toStdString() << " covers " << icon->windowTitle().toStdString();
                }
        }
    }
    // The first entry of the list is doc1: chosen, it comes up restored.
    ChooseMenuItem("&Window", AFX_IDM_FIRST_MDICHILD);
    ExpectActive("doc1");
    // "More Windows..." reaches doc2, minimised as well.
    WhenModalShown([this](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>();
        ASSERT_NE(list, nullptr);
        // The rows count from 0, so this is the second document. Its text is checked before the
        // click, so a different order fails here and not later as a wrong active window.
        QListWidgetItem* item = list->item(1);
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->text().toStdString(), "doc2.asc");
        ClickAt(list->viewport()->mapToGlobal(list->visualItemRect(item).center()));
        Key("Return");
    });
    // Offsets 0 to 8 are the first nine documents, and offset 9 is the entry that opens the list.
    // The answer was set up above, because the dialog may appear while this call still waits.
    ChooseMenuItem("&Window", AFX_IDM_FIRST_MDICHILD + 9);
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_answered && !VisibleModal(); }, kEventDeadlineMs));
    // ExpectActive also requires that the window is not minimised, so being active as an icon
    // would not be enough for doc2.
    ExpectActive("doc2");
}

}  // namespace
