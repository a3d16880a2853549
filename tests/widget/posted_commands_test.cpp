// Posted commands: they run from the event loop in the order posted, their
// update rule is asked when they run, a window that has gone drops what was
// posted for it, and a termination request waits for a modal dialog.

#include "support/app_fixture.h"

#include "framework/ui/application/doc_template.h"
#include "framework/ui/frames/mdi_child_wnd.h"
#include "res/resource_ids.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <vector>

namespace {

class PostedCommandsTest : public AppTest {
protected:
    std::size_t DocumentCount() const { return theApp.GetDocTemplates().front()->GetDocuments().size(); }
};

TEST_F(PostedCommandsTest, RunLaterInOrderWithTheirRuleAskedThen)
{
    NewDocument();
    const spectrel::CommandRecorder recorder(theApp);
    Frame()->PostCommand(ID_FILE_CLOSE);
    Frame()->PostCommand(ID_FILE_CLOSE);
    EXPECT_TRUE(recorder.Commands().empty()) << "ran before the loop";
    EXPECT_EQ(DocumentCount(), 1u);
    ProcessEvents();
    // The second Close finds no document any more: dropped.
    EXPECT_EQ(recorder.Commands(),
              (std::vector<spectrel::DeliveredCommand> {{ID_FILE_CLOSE, true}, {ID_FILE_CLOSE, false}}));
    EXPECT_EQ(DocumentCount(), 0u);
}

TEST_F(PostedCommandsTest, AWindowThatHasGoneDropsWhatWasPostedForIt)
{
    NewDocument();
    CMDIChildWnd* child = ActiveChild();
    ASSERT_NE(child, nullptr);
    std::vector<const char*> ran;
    child->PostCall([&ran] { ran.push_back("child"); });
    Frame()->PostCall([&ran] { ran.push_back("main, first"); });
    Frame()->OnCommand(ID_FILE_CLOSE);  // the child goes now
    Frame()->PostCall([&ran] { ran.push_back("main, second"); });
    ProcessEvents();
    EXPECT_EQ(ran, (std::vector<const char*> {"main, first", "main, second"}));
}

// A document that goes while a popup of its menu bar is open (closed by
// something other than the popup) leaves the popup on its bar; the bar
// switches once the popup has closed.
TEST_F(PostedCommandsTest, TheMenuBarSwitchesOnlyOnceItsOpenPopupHasClosed)
{
    NewDocument();
    QTest::keyClick(Frame()->GetWidget(), Qt::Key_F, Qt::AltModifier);
    auto* file = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(file, nullptr);
    Frame()->OnCommand(ID_FILE_CLOSE);
    ProcessEvents();
    EXPECT_EQ(DocumentCount(), 0u);
    EXPECT_EQ(Frame()->GetCurrentMenu()->GetMenuId(), IDR_SPECTRTYPE);
    EXPECT_TRUE(file->isVisible());
    EXPECT_TRUE(Frame()->GetMainWindow()->menuBar()->actions().contains(file->menuAction()));
    file->hide();
    ProcessEvents();
    EXPECT_EQ(Frame()->GetCurrentMenu()->GetMenuId(), IDR_MAINFRAME);
}

// SIGTERM's handler while Preferences is open: the dialog is cancelled, its
// command returns, and only then does Exit close the documents.
TEST_F(PostedCommandsTest, TerminationCancelsAModalDialogBeforeExit)
{
    NewDocument();
    bool dialogWasOpen = false;
    QTimer::singleShot(0, qApp, [&] {
        dialogWasOpen = qobject_cast<QDialog*>(QApplication::activeModalWidget()) != nullptr;
        theApp.OnTerminationSignal();
    });
    Frame()->OnCommand(ID_FILE_PREFERENCES);
    EXPECT_TRUE(dialogWasOpen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(DocumentCount(), 1u) << "closed under the running dialog";
    // Exit comes from the program's retry timer, now that the dialog is gone.
    EXPECT_TRUE(QTest::qWaitFor([] { return theApp.GetMainWnd() == nullptr; }, kEventDeadlineMs)) << "Exit never came";
    ProcessEvents();
    EXPECT_EQ(DocumentCount(), 0u);
}

}  // namespace
