// Document windows: captions and window numbers, the main caption rule,
// closing rules, New Window, the MDI keys, Tile and Arrange Icons.

#include "support/app_fixture.h"

#include "app/child_frame.h"
#include "app/spectrel_doc.h"
#include "app/spectrel_view.h"
#include "framework/base/standard_ids.h"
#include "framework/ui/application/doc_template.h"
#include "framework/ui/frames/mdi_child_wnd.h"
#include "framework/ui/resources/resource_loading.h"
#include "res/resource_ids.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <vector>

namespace {

// A document window that refuses to be made.
class RefusingFrame : public CMDIChildWnd {
    // The template creates its frame through a CRuntimeClass, so this class needs the dynamic
    // creation macros here and after the class body for RUNTIME_CLASS(RefusingFrame) to work.
    DECLARE_DYNCREATE(RefusingFrame)
public:
    // A false answer at this point cancels the creation before any window exists, which is how the
    // first case of the failure test gets its fault.
    bool PreCreateWindow(CREATESTRUCT&) override { return false; }
};

IMPLEMENT_DYNCREATE(RefusingFrame, CMDIChildWnd)

class DocumentWindowsTest : public AppTest {
protected:
    // Reads the titles in the order of GetChildren(), so a comparison with a list checks the order
    // of the windows as well as their texts.
    QStringList Captions() const
    {
        QStringList captions;
        for (CMDIChildWnd* child : Frame()->GetChildren())
            captions << child->GetWidget()->windowTitle();
        return captions;
    }
    void NewWindow()
    {
        // The command acts on the document of the active window, so a test with several documents
        // must have the right one active before it calls this.
        Frame()->OnCommand(ID_WINDOW_NEW);
        ProcessEvents();
    }
    void CloseWindow(CMDIChildWnd* child)
    {
        // Goes through the widget's own close, as a close box would. The events are run afterwards
        // so that captions and counts read next show the finished state.
        child->GetWidget()->close();
        ProcessEvents();
    }
    // Counts the documents of the application's first template. A template built locally in a test
    // has its own list and does not show up here.
    std::size_t DocumentCount() const { return theApp.GetDocTemplates().front()->GetDocuments().size(); }
};

TEST_F(DocumentWindowsTest, WindowNumbersFollowTheWindowsOfADocument)
{
    NewDocument();
    // A document with a single window shows its bare title; numbers appear with the second window
    // and go again when one window is left.
    EXPECT_EQ(Captions(), QStringList({"Spectrel1"}));
    NewWindow();
    EXPECT_EQ(Captions(), QStringList({"Spectrel1:1", "Spectrel1:2"}));
    NewWindow();
    EXPECT_EQ(Captions(), QStringList({"Spectrel1:1", "Spectrel1:2", "Spectrel1:3"}));
    // Closing the middle one renumbers the others in their order of creation.
    CloseWindow(Frame()->GetChildren()[1]);
    // The window that was "Spectrel1:3" is now "Spectrel1:2", so the numbers stay without a gap.
    EXPECT_EQ(Captions(), QStringList({"Spectrel1:1", "Spectrel1:2"}));
    EXPECT_EQ(DocumentCount(), 1u);
    CloseWindow(Frame()->GetChildren()[0]);
    EXPECT_EQ(Captions(), QStringList({"Spectrel1"}));
    EXPECT_EQ(DocumentCount(), 1u);
    // The last window takes its document with it.
    CloseWindow(Frame()->GetChildren()[0]);
    EXPECT_TRUE(Captions().isEmpty());
    EXPECT_EQ(DocumentCount(), 0u);
    EXPECT_EQ(MainCaption(), "Spectrel");
    EXPECT_EQ(Frame()->GetCurrentMenu()->GetMenuId(), IDR_MAINFRAME);
}

TEST_F(DocumentWindowsTest, ClosingAnInactiveDocumentLeavesTheActiveWindowActive)
{
    NewDocument();
    NewDocument();
    // Spectrel2 is active as the newest document, so the second window goes to it. The children
    // are then Spectrel1, Spectrel2:1 and Spectrel2:2, in that order.
    NewWindow();
    CMDIChildWnd* active = ActiveChild();
    ASSERT_EQ(Frame()->GetChildren().size(), 3u);
    // The last window of Spectrel1 while a window of Spectrel2 is active.
    CloseWindow(Frame()->GetChildren()[0]);
    EXPECT_EQ(Captions(), QStringList({"Spectrel2:1", "Spectrel2:2"}));
    EXPECT_EQ(DocumentCount(), 1u);
    EXPECT_EQ(ActiveChild(), active);
    EXPECT_EQ(MainCaption(), "Spectrel - Spectrel2");
    // One window of Spectrel2 goes: the other loses its number.
    CloseWindow(Frame()->GetChildren()[0]);
    EXPECT_EQ(Captions(), QStringList({"Spectrel2"}));
    EXPECT_EQ(ActiveChild(), active);
}

TEST_F(DocumentWindowsTest, ClosingTheActiveWindowActivatesThePreviousOne)
{
    NewDocument();
    NewDocument();
    NewDocument();
    // Sets up a history in which the first window was active just before the third. Closing the
    // third must then lead to Spectrel1; a rule that took the neighbour in the list would give
    // Spectrel2.
    Frame()->MDIActivate(Frame()->GetChildren()[0]);
    ProcessEvents();
    Frame()->MDIActivate(Frame()->GetChildren()[2]);
    ProcessEvents();
    CloseWindow(ActiveChild());
    EXPECT_EQ(Captions(), QStringList({"Spectrel1", "Spectrel2"}));
    ASSERT_NE(ActiveChild(), nullptr);
    EXPECT_EQ(Frame()->GetActiveDocument()->GetTitle(), "Spectrel1");
    EXPECT_EQ(MainCaption(), "Spectrel - Spectrel1");
}

TEST_F(DocumentWindowsTest, AWindowThatCannotBeMadeTakesItsNewDocumentWithIt)
{
    struct Case {
        const char* name;
        const CRuntimeClass* frameClass;
        const CRuntimeClass* viewClass;
    };
    const Case cases[] = {
        {"the window refuses its creation", RUNTIME_CLASS(RefusingFrame), RUNTIME_CLASS(CSpectrelView)},
        {"the window gets no view", RUNTIME_CLASS(CChildFrame), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The messages pile up over the cases, so each round compares with the count it started
        // from.
        const std::size_t shown = m_messages->Messages().size();
        // This template is local and not registered with the application, so its documents are
        // checked through docTemplate itself.
        CMultiDocTemplate docTemplate(IDR_SPECTRTYPE, RUNTIME_CLASS(CSpectrelDoc), c.frameClass, c.viewClass);
        // A null path asks for a new, untitled document instead of a file to read.
        EXPECT_EQ(docTemplate.OpenDocumentFile(nullptr), nullptr);
        EXPECT_TRUE(docTemplate.GetDocuments().empty());
        EXPECT_TRUE(Frame()->GetChildren().empty());
        ASSERT_EQ(m_messages->Messages().size(), shown + 1);
        EXPECT_EQ(m_messages->Messages().back().text, AfxLoadString(AFX_IDP_FAILED_TO_CREATE_DOC));
        // Runs whatever the failed creation left in the event queue while docTemplate still
        // exists; it is destroyed at the end of this round.
        ProcessEvents();
    }
}

TEST_F(DocumentWindowsTest, ViewsOfANewWindowAreTheirOwn)
{
    CSpectrelDoc* document = NewDocument();
    NewWindow();
    ASSERT_EQ(document->GetViews().size(), 2u);
    EXPECT_NE(document->GetViews()[0], document->GetViews()[1]);
    EXPECT_EQ(Frame()->GetActiveDocument(), document);
}

TEST_F(DocumentWindowsTest, FileCloseClosesEveryWindowOfTheActiveDocument)
{
    NewDocument();
    NewWindow();
    NewDocument();
    // The children are Spectrel1:1, Spectrel1:2 and Spectrel2. Activating the first makes
    // Spectrel1 the active document, and the one command must then remove both of its windows.
    Frame()->MDIActivate(Frame()->GetChildren()[0]);
    ProcessEvents();
    Frame()->OnCommand(ID_FILE_CLOSE);
    ProcessEvents();
    EXPECT_EQ(Captions(), QStringList({"Spectrel2"}));
    EXPECT_EQ(DocumentCount(), 1u);
    EXPECT_TRUE(m_messages->Messages().empty());
}

TEST_F(DocumentWindowsTest, MainCaptionFollowsTheActiveWindow)
{
    EXPECT_EQ(MainCaption(), "Spectrel");
    NewDocument();
    NewWindow();
    // The document title, without the window number.
    EXPECT_EQ(MainCaption(), "Spectrel - Spectrel1");
    ActiveChild()->GetSubWindow()->showMaximized();
    ProcessEvents();
    // The application title alone, and the platform adds the maximised
    // window's caption in brackets.
    EXPECT_EQ(MainCaption(), "Spectrel - [Spectrel1:2]");
    // A window opened while the active one is maximised opens maximised.
    NewWindow();
    EXPECT_TRUE(ActiveChild()->IsZoomed());
    ActiveChild()->GetSubWindow()->showNormal();
    ProcessEvents();
    EXPECT_EQ(MainCaption(), "Spectrel - Spectrel1");
}

TEST_F(DocumentWindowsTest, MdiKeysSwitchAndCloseWindows)
{
    NewDocument();
    NewDocument();
    NewDocument();
    const auto activeTitle = [this] { return Frame()->GetActiveDocument()->GetTitle(); };
    EXPECT_EQ(activeTitle(), "Spectrel3");
    struct Step {
        QKeySequence keys;
        const char* active;
    };
    // The steps build on each other, starting from Spectrel3. Forward wraps from 3 to 1 and goes
    // on to 2; with Shift it goes back to 1 and wraps to 3. Qt reports Shift+Tab as Key_Backtab,
    // hence the last entry.
    const Step steps[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_F6), "Spectrel1"},
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), "Spectrel2"},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), "Spectrel1"},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), "Spectrel3"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.keys.toString().toStdString());
        PressKeys(step.keys);
        EXPECT_EQ(activeTitle(), step.active);
    }
    // The last step left Spectrel3 active, so this is the window that goes.
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_F4));
    EXPECT_EQ(Captions(), QStringList({"Spectrel1", "Spectrel2"}));
    EXPECT_NE(ActiveChild(), nullptr);
}

TEST_F(DocumentWindowsTest, TileStacksTheWindowsAcrossTheFullWidth)
{
    NewDocument();
    NewDocument();
    NewDocument();
    Frame()->OnCommand(ID_WINDOW_TILE_HORZ);
    ProcessEvents();
    const QRect area = Frame()->GetMdiArea()->viewport()->rect();
    // Holds where the next window must start. QRect::bottom() is top + height - 1, so a window
    // from 0 with height 100 ends at 99 and the next one starts at 100. After the loop the value
    // must equal the area's height, which shows that no rounding rest is left at the bottom.
    int top = 0;
    for (CMDIChildWnd* child : Frame()->GetChildren()) {
        const QRect geometry = child->GetSubWindow()->geometry();
        EXPECT_EQ(geometry.left(), 0);
        EXPECT_EQ(geometry.width(), area.width());
        EXPECT_EQ(geometry.top(), top);
        top = geometry.bottom() + 1;
    }
    EXPECT_EQ(top, area.height());
}

TEST_F(DocumentWindowsTest, ArrangeIconsPutsMinimisedWindowsAlongTheBottom)
{
    NewDocument();
    NewDocument();
    for (CMDIChildWnd* child : Frame()->GetChildren())
        child->GetSubWindow()->showMinimized();
    ProcessEvents();
    Frame()->OnCommand(ID_WINDOW_ARRANGE);
    ProcessEvents();
    const QRect area = Frame()->GetMdiArea()->viewport()->rect();
    // The same running edge as in the Tile test, this time from left to right: the icons must
    // touch without gaps, in the order of GetChildren().
    int left = 0;
    for (CMDIChildWnd* child : Frame()->GetChildren()) {
        const QRect geometry = child->GetSubWindow()->geometry();
        EXPECT_EQ(geometry.bottom(), area.bottom());
        EXPECT_EQ(geometry.left(), left);
        left = geometry.right() + 1;
    }
}

TEST_F(DocumentWindowsTest, DocumentWindowsCarryTheDocumentIcon)
{
    NewDocument();
    EXPECT_FALSE(ActiveChild()->GetWidget()->windowIcon().isNull());
    EXPECT_FALSE(Frame()->GetWidget()->windowIcon().isNull());
}

}  // namespace
