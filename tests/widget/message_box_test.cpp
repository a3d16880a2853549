/*
 * Checks what a message box shows and what reaches a recorder put in its place. The first test
 * lets a real modal box open and answers it from a timer callback, while the other two put a
 * recorder on theApp and compare the caption and text pairs it collected. All three expect the
 * caption that the suite's setup sets once, before the first test runs.
 */
#include "framework/base/dialog_result.h"
#include "support/ui_recorders.h"

#include "app/spectrel_app.h"
#include "framework/base/exceptions.h"
#include "framework/ui/dialogs/failure_report.h"
#include "framework/ui/dialogs/message_box.h"

#include "support/app_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cerrno>

namespace {

class MessageBoxTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Made as the other widget tests make it, and never destroyed: one
        // destroyed by static destruction runs after Qt's own exit-time
        // cleanup and leaves its font cache behind.
        EnsureApplication();
        AfxSetMessageBoxCaption("Spectrel");
    }
};

TEST_F(MessageBoxTest, ShowsOneWarningWithTheTitleAndOnlyOk)
{
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*> buttons;
    // Queued before the box exists, because AfxMessageBox blocks: the callback runs in the box's
    // own event loop, copies what it shows and then clicks the button, which lets the call return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->buttons();
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(box->standardButton(buttons.front()), QMessageBox::Ok);
        buttons.front()->click();
    });
    // The byte FC is ü in Latin-1 and is not valid UTF-8 here, so the text matches only if the box
    // decodes it as Latin-1.
    EXPECT_EQ(AfxMessageBox("Disk full while accessing /d/gr\xFCn.asc."), IDOK);
    EXPECT_EQ(title, "Spectrel");
    EXPECT_EQ(text, QString::fromLatin1("Disk full while accessing /d/gr\xFCn.asc."));
    EXPECT_EQ(icon, QMessageBox::Warning);
}

TEST_F(MessageBoxTest, ARecorderTakesTheBoxesInsteadOfShowingThem)
{
    spectrel::MessageBoxRecorder outer(theApp);
    {
        spectrel::MessageBoxRecorder inner(theApp);
        EXPECT_EQ(AfxMessageBox("first"), IDOK);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(inner.Messages(), (std::vector<spectrel::ShownMessage> {{"Spectrel", "first"}}));
    }
    // The inner recorder is gone by now, so the outer one takes over again; it holds "second"
    // alone, as "first" went only to the inner.
    AfxMessageBox("second");
    EXPECT_EQ(outer.Messages(), (std::vector<spectrel::ShownMessage> {{"Spectrel", "second"}}));
}

TEST_F(MessageBoxTest, AReportedFailureShowsExactlyItsOneMessage)
{
    spectrel::MessageBoxRecorder recorder(theApp);
    ReportSaveLoadException("/d/x.asc", CFileException(CFileException::fileNotFound, ENOENT, "/d/x.asc"), false);
    // Adds no message: five reports give four entries below.
    ReportSaveLoadException("/d/x.asc", CUserException(), true);
    ReportSaveLoadException("/d/x.asc", CMemoryException(), false);
    ReportSaveLoadException("/d/x.asc", CInvalidArgException(), true);
    // The last argument replaces the "Failed to open document." that the same exception gives
    // without it.
    ReportSaveLoadException("/d/x.asc", CMemoryException(), false, "Failed to create empty document.");
    EXPECT_EQ(recorder.Messages(),
              (std::vector<spectrel::ShownMessage> {{"Spectrel", "/d/x.asc was not found."},
                                                    {"Spectrel", "Failed to open document."},
                                                    {"Spectrel", "Failed to save document."},
                                                    {"Spectrel", "Failed to create empty document."}}));
}

}  // namespace
