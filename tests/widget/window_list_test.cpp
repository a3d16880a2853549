// The Window menu's list of document windows: nine entries, the active one
// always listed and marked, "&More Windows..." for the rest with a dialog
// that lists every window, and captions shown as they are.

#include "support/app_fixture.h"

#include "app/spectrel_doc.h"
#include "framework/base/standard_ids.h"
#include "framework/ui/frames/mdi_child_wnd.h"
#include "framework/ui/drawing/text_codec.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// One menu entry as the tests compare it. An entry that is checkable but unchecked differs from a
// plain one, and the stream operator makes that visible in failure messages.
struct Entry {
    QString text;
    bool checkable;
    bool checked;
    friend bool operator==(const Entry&, const Entry&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Entry& entry)
    {
        return out << entry.text.toStdString() << (entry.checked ? " (marked)" : entry.checkable ? " (box)" : "");
    }
};

class WindowListTest : public AppTest {
protected:
    // The list entries of the Window menu just opened.
    std::vector<Entry> Listed()
    {
        std::vector<Entry> entries;
        QMenu* popup = OpenPopup("&Window");
        // Without a menu the list stays empty, so the caller's comparison fails instead of a null
        // pointer being used.
        if (!popup)
            return entries;
        // Window entries are told from the menu's other commands by the id in their data. The
        // range is open at the top, so "&More Windows..." is taken in too; an action without data
        // reads as 0 and is left out.
        for (QAction* action : popup->actions())
            if (!action->isSeparator() && action->data().toUInt() >= AFX_IDM_FIRST_MDICHILD)
                entries.push_back({action->text(), action->isCheckable(), action->isChecked()});
        return entries;
    }
    void Choose(unsigned nID)
    {
        QAction* action = FindAction(OpenPopup("&Window"), nID);
        // A failure here leaves only this helper; the calling test goes on.
        ASSERT_NE(action, nullptr);
        action->trigger();
        ProcessEvents();
    }
    void OpenEleven()
    {
        for (int n = 0; n < 11; ++n)
            NewDocument();
    }
    // Builds the expected list: the entry number counts positions while the title keeps the
    // document's own number, so with 11 in ninth place and marked the entry is "&9 Spectrel11",
    // checked. The "&More Windows..." entry is always added.
    static std::vector<Entry> NineOf(std::initializer_list<int> documents, int marked)
    {
        std::vector<Entry> entries;
        int number = 1;
        for (const int document : documents) {
            const bool active = document == marked;
            entries.push_back({QString("&%1 Spectrel%2").arg(number++).arg(document), active, active});
        }
        entries.push_back({"&More Windows...", false, false});
        return entries;
    }
    // Runs `answer` on the Select Window dialog as soon as it is up.
    static void WhenDialogOpens(std::function<void(QDialog&)> answer)
    {
        // Must be called before the command that opens the dialog, because that command returns
        // only after the dialog closes. The timer sets itself again until a modal dialog is
        // active, and anything `answer` refers to must live until then.
        QTimer::singleShot(0, [answer] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog)
                answer(*dialog);
            else
                WhenDialogOpens(answer);
        });
    }
};

TEST_F(WindowListTest, ElevenWindowsListNineWithTheActiveOneAlwaysThere)
{
    OpenEleven();
    // The 11th is active: it takes the ninth entry.
    EXPECT_EQ(Listed(), NineOf({1, 2, 3, 4, 5, 6, 7, 8, 11}, 11));
    // Indexes count from zero, so this is Spectrel10, which takes the ninth entry from Spectrel11.
    Frame()->MDIActivate(Frame()->GetChildren()[9]);
    ProcessEvents();
    EXPECT_EQ(Listed(), NineOf({1, 2, 3, 4, 5, 6, 7, 8, 10}, 10));
    // Spectrel3 is among the first nine already, so nothing is substituted and Spectrel9 is back
    // in the ninth entry.
    Frame()->MDIActivate(Frame()->GetChildren()[2]);
    ProcessEvents();
    EXPECT_EQ(Listed(), NineOf({1, 2, 3, 4, 5, 6, 7, 8, 9}, 3));
    // Choosing an entry activates its window, the substituted one too.
    Frame()->MDIActivate(Frame()->GetChildren()[10]);
    ProcessEvents();
    Choose(AFX_IDM_FIRST_MDICHILD + 1);
    EXPECT_EQ(Frame()->GetActiveDocument()->GetTitle(), "Spectrel2");
}

TEST_F(WindowListTest, MoreWindowsListsEveryWindowAndActivatesTheChosenOne)
{
    OpenEleven();
    // With the tenth window active, the dialog should start on row 9, from where one Down reaches
    // the last row.
    Frame()->MDIActivate(Frame()->GetChildren()[9]);
    ProcessEvents();
    QStringList shown;
    int selected = -1;
    QString caption;
    QString label;
    WhenDialogOpens([&](QDialog& dialog) {
        caption = dialog.windowTitle();
        auto* list = dialog.findChild<QListWidget*>();
        if (auto* text = dialog.findChild<QLabel*>())
            label = text->text();
        ASSERT_NE(list, nullptr);
        for (int row = 0; row < list->count(); ++row)
            shown << list->item(row)->text();
        selected = list->currentRow();
        // Down to the 11th window, then Enter, as the user would.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
    });
    // The nine windows use offsets 0 to 8, so offset 9 is "&More Windows...". The closure above
    // runs within this call, and its results can be checked afterwards.
    Choose(AFX_IDM_FIRST_MDICHILD + 9);
    EXPECT_EQ(caption, "Select Window");
    EXPECT_EQ(label, "&Select Window:");
    // Fatal, because front() and back() need a list that is not empty.
    ASSERT_EQ(shown.size(), 11);
    EXPECT_EQ(shown.front(), "Spectrel1");
    EXPECT_EQ(shown.back(), "Spectrel11");
    EXPECT_EQ(selected, 9);
    EXPECT_EQ(Frame()->GetActiveDocument()->GetTitle(), "Spectrel11");

    // Esc chooses nothing.
    WhenDialogOpens([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    Choose(AFX_IDM_FIRST_MDICHILD + 9);
    EXPECT_EQ(Frame()->GetActiveDocument()->GetTitle(), "Spectrel11");
}

TEST_F(WindowListTest, AnAmpersandInACaptionIsShownAsItIs)
{
    CSpectrelDoc* document = NewDocument();
    NewDocument();
    document->SetTitle("R&D.asc");
    ProcessEvents();
    // The single ampersand marks the digit as the shortcut key; the one in the title is doubled so
    // that the menu draws it literally.
    EXPECT_EQ(Listed(), (std::vector<Entry> {{"&1 R&&D.asc", false, false}, {"&2 Spectrel2", true, true}}));
}

TEST_F(WindowListTest, FewWindowsHaveNoMoreWindowsEntry)
{
    NewDocument();
    NewDocument();
    // Listed() would include "&More Windows..." if it were there, so equality with two entries
    // also proves its absence.
    EXPECT_EQ(Listed(), (std::vector<Entry> {{"&1 Spectrel1", false, false}, {"&2 Spectrel2", true, true}}));
}

}  // namespace
