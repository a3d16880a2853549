// Where document windows go: every way of opening one cascades it inside
// the document area, Cascade sizes the windows to the area, closing a
// maximised window keeps the next one maximised.

#include "support/app_fixture.h"

#include "app/spectrel_doc.h"
#include "framework/base/standard_ids.h"
#include "framework/ui/frames/mdi_child_wnd.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <fstream>
#include <string>

namespace {

enum class WayOfOpening { newDocument, newWindow, openFile };

class WindowPlacementTest : public AppTest {
protected:
    void Open(WayOfOpening way, int n)
    {
        if (way == WayOfOpening::openFile) {
            const std::string path = Write(std::to_string(n).append(".asc"));
            ASSERT_NE(theApp.OpenDocumentFile(path.c_str()), nullptr);
        } else if (way == WayOfOpening::newWindow && n > 0)
            Frame()->OnCommand(ID_WINDOW_NEW);
        else
            NewDocument();
        ProcessEvents();
    }
    QRect Area() const { return Frame()->GetMdiArea()->viewport()->rect(); }
    std::string Write(const std::string& name) const
    {
        const std::string path = m_dir.path().toStdString() + "/" + name;
        std::ofstream(path) << "#DATA\n1\n2\n";
        return path;
    }
    QTemporaryDir m_dir;
};

// Each window steps one caption down and right from the one before, or
// starts again at the top-left corner; all are the same size, a good share
// of the area, and inside it.
QRect Geometry(CMDIChildWnd* child)
{
    return child->GetSubWindow()->geometry();
}

void ExpectCascade(const std::vector<CMDIChildWnd*>& children, const QRect& area)
{
    ASSERT_FALSE(children.empty());
    const QRect first = Geometry(children.front());
    EXPECT_EQ(first.topLeft(), QPoint(0, 0));
    EXPECT_GE(first.width(), area.width() / 2);
    EXPECT_GE(first.height(), area.height() / 2);
    int wraps = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const QRect geometry = Geometry(children[i]);
        EXPECT_TRUE(area.contains(geometry))
            << geometry.x() << "," << geometry.y() << " " << geometry.width() << "x" << geometry.height();
        EXPECT_EQ(geometry.size(), first.size());
        if (i == 0)
            continue;
        const QPoint previous = Geometry(children[i - 1]).topLeft();
        const int step = children[i]->GetSubWindow()->contentsMargins().top();
        EXPECT_GT(step, 0);
        if (geometry.topLeft() == QPoint(0, 0))
            ++wraps;
        else
            EXPECT_EQ(geometry.topLeft(), previous + QPoint(step, step));
    }
    // Twelve windows wrap once in this area (fewer than twelve places).
    if (children.size() == 12) {
        EXPECT_EQ(wraps, 1);
    }
}

TEST_F(WindowPlacementTest, EveryWayOfOpeningCascadesInsideTheArea)
{
    struct Way {
        const char* name;
        WayOfOpening way;
    };
    const Way ways[] = {{"Ctrl+N", WayOfOpening::newDocument},
                        {"New Window", WayOfOpening::newWindow},
                        {"File Open", WayOfOpening::openFile}};
    ASSERT_TRUE(m_dir.isValid());
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        for (int n = 0; n < 12; ++n)
            Open(way.way, n);
        ASSERT_EQ(Frame()->GetChildren().size(), 12u);
        ExpectCascade(Frame()->GetChildren(), Area());
        theApp.CloseAllDocuments();
        ProcessEvents();
    }
}

TEST_F(WindowPlacementTest, AWindowOpenedBeforeTheMainWindowShowsGetsTheSameShare)
{
    ASSERT_TRUE(m_dir.isValid());
    // As a file named on the command line: opened while the main window
    // is hidden and has a size it has not been laid out in yet.
    QWidget* main = Frame()->GetWidget();
    main->hide();
    main->resize(800, 600);
    ASSERT_NE(theApp.OpenDocumentFile(Write("cmdline.asc").c_str()), nullptr);
    main->show();
    ProcessEvents();
    const QRect early = Geometry(ActiveChild());
    theApp.CloseAllDocuments();
    ProcessEvents();
    NewDocument();
    EXPECT_EQ(early, Geometry(ActiveChild()));
    EXPECT_GE(early.width(), Area().width() / 2);
}

TEST_F(WindowPlacementTest, CascadeSizesTheWindowsToTheAreaWithTheActiveOnTop)
{
    for (int n = 0; n < 4; ++n)
        NewDocument();
    Frame()->MDIActivate(Frame()->GetChildren()[1]);
    ProcessEvents();
    CMDIChildWnd* active = ActiveChild();
    Frame()->OnCommand(ID_WINDOW_TILE_HORZ);
    ProcessEvents();
    ASSERT_LT(Geometry(active).height(), Area().height() / 2);
    Frame()->OnCommand(ID_WINDOW_CASCADE);
    ProcessEvents();
    std::vector<CMDIChildWnd*> order = Frame()->GetChildren();
    std::rotate(order.begin() + 1, order.begin() + 2, order.end());
    ExpectCascade(order, Area());
    EXPECT_EQ(ActiveChild(), active);
    EXPECT_EQ(Frame()->GetMdiArea()->subWindowList(QMdiArea::StackingOrder).last(), active->GetSubWindow());
}

TEST_F(WindowPlacementTest, ClosingAMaximisedWindowKeepsTheNextMaximised)
{
    NewDocument();
    NewDocument();
    NewDocument();
    std::vector<CMDIChildWnd*> children = Frame()->GetChildren();
    Frame()->MDIActivate(children[0]);
    ProcessEvents();
    Frame()->MDIActivate(children[2]);
    ProcessEvents();
    children[2]->GetSubWindow()->showMaximized();
    ProcessEvents();
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_F4));
    // The window active before it, not the oldest, and maximised.
    ASSERT_EQ(ActiveChild(), children[0]);
    EXPECT_TRUE(ActiveChild()->IsZoomed());
    EXPECT_EQ(MainCaption(), "Spectrel - [Spectrel1]");
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_F4));
    ASSERT_EQ(ActiveChild(), children[1]);
    EXPECT_TRUE(ActiveChild()->IsZoomed());
}

}  // namespace
