// File > Preferences in the running program: the dialog as its template
// builds it, its results, the document's interval after each way of closing
// it, the refused values, and the views refreshed afterwards.

#include "../ui/case_name.h"
#include "support/app_fixture.h"

#include "app/pref_dialog.h"
#include "app/spectrel_doc.h"
#include "app/spectrel_view.h"
#include "framework/ui/dialogs/dialog_template.h"
#include "framework/ui/frames/mdi_child_wnd.h"
#include "res/dialogs.h"
#include "res/resource_ids.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

namespace {

// What the user does in the open dialog.
using Interaction = std::function<void(QDialog& dialog)>;

// Looks the button up by its exact label and gives null when none matches. The Press helpers click
// the result directly, so they need a dialog that has the button.
QPushButton* Button(QDialog& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Takes the first line edit found, which is enough while the dialog has a single one.
QLineEdit* Edit(QDialog& dialog)
{
    return dialog.findChild<QLineEdit*>();
}

void Type(QDialog& dialog, const QString& text)
{
    // Replaces the text through key events, as a user would. Delete is a step of its own because
    // an empty `text` sends no keys at all; the old selection would otherwise stay in the box.
    QLineEdit* edit = Edit(dialog);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void PressOK(QDialog& dialog)
{
    // click() does nothing on a disabled button, so the refused cases can call this and the dialog
    // stays open.
    Button(dialog, "OK")->click();
}
void PressCancel(QDialog& dialog)
{
    Button(dialog, "Cancel")->click();
}
void PressEnter(QDialog& dialog)
{
    // The key goes to whichever widget has the focus: the edit box after Type, OK in a dialog just
    // opened. The dialog itself takes it only when nothing has the focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, Qt::Key_Return);
}
void PressEsc(QDialog& dialog)
{
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, Qt::Key_Escape);
}
void CloseBox(QDialog& dialog)
{
    // Closing a visible QDialog this way rejects it, so the result expected is that of Cancel.
    dialog.close();
}

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int Count() const { return m_count; }
    void Reset() { m_count = 0; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_count;
        // False passes the event on, so the watched widget still paints itself.
        return false;
    }

private:
    int m_count = 0;
};

class PreferencesDialogTest : public AppTest {
protected:
    // Runs File > Preferences on the active document; `interact` runs in
    // the dialog once it is open. Answers whether the dialog was seen.
    bool RunPreferences(const Interaction& interact)
    {
        // Set as soon as a modal dialog is found, before `interact` runs, so a failed expectation
        // inside the interaction doesn't read as a dialog that never opened.
        bool seen = false;
        // Must be queued before the command: OnCommand returns only after the modal dialog has
        // closed, and the timer fires inside that dialog's own event loop. The locals captured by
        // reference are still alive then.
        QTimer::singleShot(0, qApp, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen = true;
            // Without a window manager the dialog is made active here.
            if (!QTest::qWaitForWindowActive(dialog, 1000) || QApplication::activeWindow() != dialog)
                QApplication::setActiveWindow(dialog);
            interact(*dialog);
            // A step that left it open (a refused value) ends with Cancel.
            if (dialog->isVisible())
                PressCancel(*dialog);
        });
        Frame()->OnCommand(ID_FILE_PREFERENCES);
        // Delivers what the closed dialog left queued, such as repaints, before the caller checks
        // anything.
        ProcessEvents();
        return seen;
    }
};

TEST_F(PreferencesDialogTest, TheDialogIsBuiltFromItsTemplate)
{
    NewDocument();
    // Turns the template's dialog units into pixels for the application font, so the expected
    // geometry follows the font instead of fixed pixel counts.
    const DialogUnits units(QApplication::font());
    ASSERT_TRUE(RunPreferences([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Preferences");
        EXPECT_EQ(dialog.size(), QSize(units.X(248), units.Y(66)));
        QPushButton* ok = Button(dialog, "OK");
        QPushButton* cancel = Button(dialog, "Cancel");
        QLineEdit* edit = Edit(dialog);
        // A failed ASSERT leaves only this lambda; RunPreferences then cancels the dialog, so the
        // test can't hang in it.
        ASSERT_TRUE(ok && cancel && edit);
        EXPECT_EQ(ok->geometry(), units.Rect(191, 7, 50, 14));
        EXPECT_EQ(cancel->geometry(), units.Rect(191, 24, 50, 14));
        EXPECT_EQ(edit->geometry(), units.Rect(65, 23, 32, 13));
        EXPECT_TRUE(ok->isDefault());
        EXPECT_TRUE(edit->hasFrame());
        // Without a validator any text can be typed; a bad value shows in the state of OK, not in
        // keys being swallowed.
        EXPECT_EQ(edit->validator(), nullptr);
        EXPECT_EQ(edit->text(), "16");
        QStringList labels;
        for (QLabel* label : dialog.findChildren<QLabel*>())
            labels << label->text();
        EXPECT_EQ(labels, QStringList({"Keep every", "Data point"}));
        // The focus starts on OK; Tab goes to Cancel, then to the box.
        EXPECT_EQ(QApplication::focusWidget(), ok);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), cancel);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), edit);
    }));
}

// One way through the dialog and the interval it leaves on a document whose
// interval was 5.
struct PreferencesCase {
    const char* name;
    Interaction interact;
    // 5 here means the document was left untouched.
    int interval;
};

// Joins the dialog runner to the parameter, so each row of kResults runs as its own test on a
// fresh document.
class PreferencesResultTest : public PreferencesDialogTest, public testing::WithParamInterface<PreferencesCase> {};

// One case a line reads best here.
// clang-format off
const PreferencesCase kResults[] = {
    {"OKWithoutEditing", PressOK, 16},
    {"EnterAtOnce", PressEnter, 16},
    {"Cancel", PressCancel, 5},
    {"Esc", PressEsc, 5},
    {"CloseBox", CloseBox, 5},
    {"Typed7ThenOK", [](QDialog& d) { Type(d, "7"); PressOK(d); }, 7},
    {"Typed7ThenEnter", [](QDialog& d) { Type(d, "7"); PressEnter(d); }, 7},
    {"Typed7ThenCancel", [](QDialog& d) { Type(d, "7"); PressCancel(d); }, 5},
    {"TypedWithSignAndTail", [](QDialog& d) { Type(d, " +12abc"); PressOK(d); }, 12},
    // Refused values: OK cannot be pressed and Enter does nothing.
    {"ZeroRefused", [](QDialog& d) { Type(d, "0"); PressEnter(d); PressOK(d); }, 5},
    {"NegativeRefused", [](QDialog& d) { Type(d, "-3"); PressEnter(d); PressOK(d); }, 5},
    {"LettersRefused", [](QDialog& d) { Type(d, "abc"); PressEnter(d); PressOK(d); }, 5},
    {"EmptyRefused", [](QDialog& d) { Type(d, ""); PressEnter(d); PressOK(d); }, 5},
    {"RefusedThenFixed", [](QDialog& d) { Type(d, "0"); Type(d, "9"); PressOK(d); }, 9},
};
// clang-format on

TEST_P(PreferencesResultTest, LeavesTheInterval)
{
    CSpectrelDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    // 5 differs from the 16 the box opens with and from every typed value, so the result tells
    // where the interval came from. OK without editing turns 5 into 16: the box doesn't start from
    // the document's interval.
    doc->m_nKeepEvery = 5;
    ASSERT_TRUE(RunPreferences(GetParam().interact));
    EXPECT_EQ(doc->m_nKeepEvery, GetParam().interval);
    // Even an accepted new interval doesn't mark the document as modified.
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, PreferencesResultTest, testing::ValuesIn(kResults), SPECTREL_CASE_NAMES);

TEST_F(PreferencesDialogTest, OKIsEnabledExactlyForValuesOfOneAndMore)
{
    NewDocument();
    ASSERT_TRUE(RunPreferences([](QDialog& dialog) {
        QPushButton* ok = Button(dialog, "OK");
        // The two large values show 32-bit wrapping: 2147483648 is 2^31 and wraps to a negative
        // number, so OK is off; 4294967312 is 2^32 + 16 and wraps to 16, so OK is on.
        for (const auto& [text, enabled] : std::initializer_list<std::pair<const char*, bool>> {{"0", false},
                                                                                                {"-3", false},
                                                                                                {"abc", false},
                                                                                                {"", false},
                                                                                                {"7", true},
                                                                                                {"1", true},
                                                                                                {"2147483648", false},
                                                                                                {"4294967312", true}}) {
            // One dialog serves all the texts, so OK has to switch both off and on again as they
            // change.
            Type(dialog, text);
            EXPECT_EQ(ok->isEnabled(), enabled) << text;
        }
    }));
}

TEST_F(PreferencesDialogTest, ModifiedFlagIsLeftAlone)
{
    CSpectrelDoc* doc = NewDocument();
    // The counterpart of the check in LeavesTheInterval: a flag already set must not be cleared
    // either.
    doc->SetModifiedFlag(true);
    ASSERT_TRUE(RunPreferences([](QDialog& d) {
        Type(d, "3");
        PressOK(d);
    }));
    EXPECT_EQ(doc->m_nKeepEvery, 3);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(PreferencesDialogTest, EachDocumentKeepsItsOwnInterval)
{
    CSpectrelDoc* first = NewDocument();
    CSpectrelDoc* second = NewDocument();
    // The command works on the active document, which is the one created last.
    ASSERT_EQ(Frame()->GetActiveDocument(), second);
    ASSERT_TRUE(RunPreferences([](QDialog& d) {
        Type(d, "4");
        PressOK(d);
    }));
    EXPECT_EQ(second->m_nKeepEvery, 4);
    // Still the interval a new document starts with.
    EXPECT_EQ(first->m_nKeepEvery, 16);
}

TEST_F(PreferencesDialogTest, BothWindowsOfADocumentRepaintWhateverTheAnswer)
{
    CSpectrelDoc* doc = NewDocument();
    Frame()->OnCommand(ID_WINDOW_NEW);
    // Tiled, neither window covers the other; a fully covered view might get no paint events.
    Frame()->OnCommand(ID_WINDOW_TILE_HORZ);
    ProcessEvents();
    std::vector<std::unique_ptr<PaintCounter>> counters;
    for (CMDIChildWnd* child : Frame()->GetChildren()) {
        auto* view = dynamic_cast<CSpectrelView*>(child->GetActiveView());
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->GetDocument(), doc);
        // The data are drawn on the scroll area's viewport.
        auto* area = qobject_cast<QAbstractScrollArea*>(view->GetWidget());
        ASSERT_NE(area, nullptr);
        counters.push_back(std::make_unique<PaintCounter>(area->viewport()));
    }
    // Makes sure the loop below really checks two windows.
    ASSERT_EQ(counters.size(), 2u);
    for (const Interaction& interact : {Interaction(PressCancel), Interaction(PressOK)}) {
        // Drops the paints of the tiling and of the previous round, so that only those around this
        // dialog count.
        for (auto& counter : counters)
            counter->Reset();
        ASSERT_TRUE(RunPreferences(interact));
        for (auto& counter : counters)
            EXPECT_GT(counter->Count(), 0);
    }
}

}  // namespace
