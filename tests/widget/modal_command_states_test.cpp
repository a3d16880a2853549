// The command states the user sees while a message box is up: the bars
// are right when the box opens, and a document window still being made
// does not count as active.

#include "support/app_fixture.h"

#include "framework/base/standard_ids.h"
#include "framework/ui/application/doc_template.h"
#include "framework/ui/control_bars/tool_bar.h"
#include "framework/ui/frames/mdi_child_wnd.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

struct ButtonStates {
    bool saveAs = false;
    bool print = false;
    bool open = false;
};

class ModalCommandStatesTest : public AppTest {
protected:
    ButtonStates Buttons() const
    {
        auto* toolBar = dynamic_cast<CToolBar*>(Frame()->GetControlBar(AFX_IDW_TOOLBAR));
        if (!toolBar)
            return {};
        return {toolBar->GetButtonAction(ID_FILE_SAVE_AS)->isEnabled(),
                toolBar->GetButtonAction(ID_FILE_PRINT)->isEnabled(),
                toolBar->GetButtonAction(ID_FILE_OPEN)->isEnabled()};
    }
    // Reads the buttons as soon as a real message box is up and again once
    // the program's idle work has run in the box's loop, then presses Enter
    // on it.
    void WhenBoxOpens(std::function<void()> look)
    {
        QTimer::singleShot(0, [this, look] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                look();
                AfterNextIdle(box, [box, look] {
                    look();
                    QTimer::singleShot(0, box, [box] { QTest::keyClick(box, Qt::Key_Return); });
                });
            } else {
                WhenBoxOpens(look);
            }
        });
    }
};

TEST_F(ModalCommandStatesTest, AGoneRecentFileShowsItsMessageWithTheBarsOfNoDocument)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string gone = dir.path().toStdString() + "/gone.asc";
    std::ofstream(gone) << "#DATA\n1\n";
    ASSERT_NE(theApp.OpenDocumentFile(gone.c_str()), nullptr);
    theApp.CloseAllDocuments();
    std::filesystem::remove(gone);
    RunUntilIdle();
    ASSERT_FALSE(Buttons().saveAs);

    // A real box, so that its own event loop falls idle while it is up.
    m_messages.reset();
    std::vector<ButtonStates> during;
    WhenBoxOpens([&] { during.push_back(Buttons()); });
    QAction* entry = FindAction(OpenPopup("&File"), ID_FILE_MRU_FILE1);
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    RunUntilIdle();
    ASSERT_EQ(during.size(), 2u);
    for (const ButtonStates& states : during) {
        EXPECT_FALSE(states.saveAs);
        EXPECT_FALSE(states.print);
        EXPECT_TRUE(states.open);
    }
    EXPECT_EQ(ActiveChild(), nullptr);
}

TEST_F(ModalCommandStatesTest, AWindowStillBeingMadeNeverCountsAsActive)
{
    // A document and its window being made, while no other is open, and
    // the main window not the active one, as under a modal box: the
    // document area then answers its newest window as current.
    CDocTemplate* docTemplate = theApp.GetDocTemplates().front().get();
    CDocument* document = docTemplate->CreateNewDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_NE(docTemplate->CreateNewFrame(document, nullptr), nullptr);
    QApplication::setActiveWindow(nullptr);
    ProcessEvents();
    EXPECT_EQ(ActiveChild(), nullptr);
    EXPECT_EQ(Frame()->GetActiveDocument(), nullptr);
    docTemplate->CloseDocument(document);
    QApplication::setActiveWindow(Frame()->GetWidget());
    ProcessEvents();
    EXPECT_EQ(ActiveChild(), nullptr);
}

}  // namespace
