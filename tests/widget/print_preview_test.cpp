// The print preview inside the document window: its toolbar's enabling
// and labels, the status texts, its keys, zoom, printing from it, the
// page count kept as "PreviewPages", and a preview that cannot be set up.

#include "support/fake_print_services.h"
#include "support/print_fixture.h"

#include "app/spectrel_doc.h"
#include "app/spectrel_view.h"
#include "framework/ui/commands/cmd_ui.h"
#include "framework/ui/frames/mdi_child_wnd.h"
#include "framework/ui/printing/app_printing.h"
#include "framework/ui/printing/print_preview.h"
#include "framework/ui/printing/printer_dc.h"
#include "app/page_layout.h"

#include "framework/base/standard_ids.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QSettings>
#include <QTest>

namespace {

using spectrel::PrintPreview;

// Opens a print preview over documents of a chosen length and reads back its buttons, page numbers
// and status texts. DocumentOfPages sizes the document, OpenPreview sends the menu command and
// finds the preview in the active child's sub-window, and Toolbar flattens the buttons into
// strings that compare with ZoomedOutToolbar in one step. The page setting has to be made and the
// document opened before OpenPreview. Dialogs and printing go through the fake services in
// m_services, whose hooks, counters and log the tests set and read.
class PrintPreviewTest : public PrintFixture<FakePrintServices> {
protected:
    // Lines that fill `pages` pages of the preview's printer, the last one
    // with a single line.
    CSpectrelDoc* DocumentOfPages(std::int64_t pages)
    {
        QPrinter printer(QPrinter::HighResolution);
        const CPrinterDC dc(&printer);
        // Computed from the printer's own height and the print sample's text height rather than
        // fixed, so that page counts hold whatever the default resolution and font are.
        const std::int64_t perPage =
            LinesPerPage(dc.GetDeviceCaps(VERTRES), dc.GetTextExtent(CSpectrelView::kPrintSample).cy);
        // With 60 lines to a page, 3 pages give 2 * 60 + 1 = 121 lines: two full pages and one
        // line that forces the third. A single page takes 3 lines instead of the formula's 1.
        return DocumentWith(pages == 1 ? 3 : (pages - 1) * perPage + 1);
    }
    PrintPreview* OpenPreview()
    {
        Frame()->OnCommand(ID_FILE_PRINT_PREVIEW);
        ProcessEvents();
        // Null when no preview came up, so callers check the result before using it.
        return PrintPreview::Of(ActiveChild()->GetSubWindow());
    }
    // The toolbar as "label:on/off" from left to right.
    static std::vector<std::string> Toolbar(const PrintPreview& preview)
    {
        std::vector<std::string> states;
        // The cast relies on the button values running from 0 without gaps, in toolbar order. The
        // expected list has seven entries, so a new button must be added there too.
        for (int b = 0; b < PrintPreview::kButtonCount; ++b) {
            const QAbstractButton* button = preview.GetButton(static_cast<PrintPreview::Button>(b));
            states.push_back(button->text().toStdString() + (button->isEnabled() ? ":on" : ":off"));
        }
        return states;
    }
    // The toolbar expected: Next and Prev enabled or not, the page-count
    // button's label and state; Print and Close always on; Zoom In on and
    // Zoom Out off, as zoomed out.
    static std::vector<std::string> ZoomedOutToolbar(bool next, bool prev, const char* numPage, bool numPageOn)
    {
        // Returns std::string, not a literal, because the lines below join it to plain char
        // pointers with +, which needs a string on one side.
        const auto state = [](bool on) { return on ? std::string(":on") : std::string(":off"); };
        return {"&Print...:on",
                "&Next Page" + state(next),
                "Pre&v Page" + state(prev),
                numPage + state(numPageOn),
                "Zoom &In:on",
                "Zoom &Out:off",
                "&Close:on"};
    }
};

TEST_F(PrintPreviewTest, TheToolbarAndStatusFollowThePagesShown)
{
    struct Case {
        const char* name;
        std::int64_t pages;
        unsigned previewPages;
        int pageDowns;
        bool next;
        bool prev;
        const char* numPage;
        bool numPageOn;
        QString status;
    };
    // The page-count button names the choice it would switch to: "&One Page" while two are shown.
    // Page Down moves by one page even when two are shown, so 1-2 becomes 2-3, not 3 alone. A
    // setting of 0 shows one page.
    const Case cases[] = {
        {"1 page, one shown", 1, 0, 0, false, false, "&Two Page", false, "Page 1"},
        {"3 pages, pages 1-2", 3, 2, 0, true, false, "&One Page", true, "Pages 1-2"},
        {"3 pages, pages 2-3 after Page Down", 3, 2, 1, false, true, "&One Page", true, "Pages 2-3"},
        {"3 pages, one shown, Page Down twice", 3, 1, 2, false, true, "&Two Page", true, "Page 3"},
        {"3 pages, Page Down past the end stays", 3, 1, 5, false, true, "&Two Page", true, "Page 3"},
        {"more than 2 is taken as 2", 3, 7, 0, true, false, "&One Page", true, "Pages 1-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each row, before the preview opens, because theApp outlives the row and
        // would otherwise carry the last row's choice over.
        theApp.SetNumPreviewPages(c.previewPages);
        DocumentOfPages(c.pages);
        PrintPreview* preview = OpenPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->GetPageCount(), static_cast<std::uint32_t>(c.pages));
        // The keys go to whatever has the focus, which also proves that opening the preview moves
        // the focus to where its keys work. Of five presses on three pages, two move (1 to 2 to 3)
        // and three change nothing.
        for (int i = 0; i < c.pageDowns; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        EXPECT_EQ(Toolbar(*preview), ZoomedOutToolbar(c.next, c.prev, c.numPage, c.numPageOn));
        EXPECT_EQ(preview->GetStatusText(), c.status);
        // The main window's message pane has to show the same text as the preview's own status.
        EXPECT_EQ(MessagePane(), c.status);
        // Closes the document together with its open preview, so that the next row starts without
        // either.
        theApp.CloseAllDocuments();
        ProcessEvents();
    }
}

TEST_F(PrintPreviewTest, EscClosesThePreviewAndTheViewReturns)
{
    constexpr unsigned kSystemClose = 0xF060;
    DocumentOfPages(2);
    // Taken before the preview opens, so that the checks at the end can tell that this same view
    // came back and not a new one.
    CSpectrelView* view = ActiveView();
    Frame()->OnMenuSelect(kSystemClose);
    EXPECT_EQ(MessagePane(), "Close the active window and prompts to save the documents");
    PrintPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(view->GetWidget()->isVisible());
    // The same menu id as before must now give another prompt, because closing applies to the
    // preview while it is shown.
    Frame()->OnMenuSelect(kSystemClose);
    EXPECT_EQ(MessagePane(), "Close print preview mode");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ProcessEvents();
    EXPECT_EQ(PrintPreview::Of(ActiveChild()->GetSubWindow()), nullptr);
    // A null preview alone would not show that the view was put back, so the sub-window's widget
    // is compared as well.
    EXPECT_EQ(ActiveChild()->GetSubWindow()->widget(), view->GetWidget());
    EXPECT_TRUE(view->GetWidget()->isVisible());
}

TEST_F(PrintPreviewTest, ADocumentClosedDuringThePreviewTakesThePreviewWithIt)
{
    struct Case {
        const char* name;
        unsigned command;
    };
    // File Close ends one document and leaves the main window up; Exit takes the main window too,
    // so the two rows are checked differently below.
    const Case cases[] = {{"File Close", ID_FILE_CLOSE}, {"Exit", ID_APP_EXIT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentOfPages(2);
        ASSERT_NE(OpenPreview(), nullptr);
        Frame()->OnCommand(c.command);
        ProcessEvents();
        if (c.command == ID_FILE_CLOSE) {
            EXPECT_EQ(Frame()->MDIGetActive(), nullptr);
        } else {
            EXPECT_EQ(Frame(), nullptr);  // the main window has closed
            // Exit has ended the application the fixture was using. It is shut down and started
            // again here, with Uninstall before ExitInstance and Install after InitInstance, so
            // that the fixture is left with a running application.
            Uninstall();
            theApp.ExitInstance();
            ASSERT_TRUE(theApp.InitInstance());
            Install();
        }
    }
}

TEST_F(PrintPreviewTest, ZoomStepsInAndAClickAtFullSizeGoesBackOut)
{
    theApp.SetNumPreviewPages(2);
    DocumentOfPages(3);
    PrintPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    auto* canvas = preview->findChild<QAbstractScrollArea*>();
    ASSERT_NE(canvas, nullptr);
    // A quarter across and halfway down: in a viewport 800 wide this is x = 200, in the left half,
    // where the first of the two pages is.
    const QPoint onFirstPage(canvas->viewport()->width() / 4, canvas->viewport()->height() / 2);
    std::vector<std::string> steps;
    // Records zoom level, pages shown and the enabled buttons, with "-" for a disabled one: "0 2
    // ni-" is zoomed out, two pages, page count and Zoom In enabled, Zoom Out disabled.
    const auto note = [&] {
        steps.push_back(std::to_string(preview->GetZoom()) + " " + std::to_string(preview->GetPagesShown()) + " " +
                        (preview->GetButton(PrintPreview::kNumPage)->isEnabled() ? "n" : "-") +
                        (preview->GetButton(PrintPreview::kZoomIn)->isEnabled() ? "i" : "-") +
                        (preview->GetButton(PrintPreview::kZoomOut)->isEnabled() ? "o" : "-"));
    };
    note();
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, onFirstPage);
    note();
    preview->GetButton(PrintPreview::kZoomIn)->click();
    note();
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, canvas->viewport()->rect().center());
    note();
    // The first click goes from level 0 to 1 and drops to one page, Zoom In reaches 2, and a click
    // there returns to 0 with both pages back. The page-count button is disabled at levels 1 and
    // 2.
    EXPECT_EQ(steps, (std::vector<std::string> {"0 2 ni-", "1 1 -io", "2 1 --o", "0 2 ni-"}));
}

TEST_F(PrintPreviewTest, PrintClosesThePreviewFirst)
{
    DocumentOfPages(2);
    PrintPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    bool previewGone = false;
    // Looks for the preview at the moment the dialog would appear; a check after the click could
    // not tell which came first. Returning false means that no job follows.
    m_services.printDialog = [&](QPrinter&, CString&) {
        previewGone = PrintPreview::Of(ActiveChild()->GetSubWindow()) == nullptr;
        return false;
    };
    preview->GetButton(PrintPreview::kPrint)->click();
    ProcessEvents();
    EXPECT_EQ(m_services.printDialogs, 1);
    EXPECT_TRUE(previewGone);
}

TEST_F(PrintPreviewTest, ThePrintCommandsWhileThePreviewIsShown)
{
    struct Case {
        const char* name;
        unsigned command;
        int printDialogs;  // shown by the command
        bool previewStays;
    };
    // The document is shared by the rows, so each row has to reopen the preview and leave none
    // behind.
    const Case cases[] = {
        {"Print closes the preview, then shows the Print dialog", ID_FILE_PRINT, 1, false},
        {"a direct print closes the preview, then prints without a dialog", ID_FILE_PRINT_DIRECT, 0, false},
        {"Print Preview keeps the preview shown", ID_FILE_PRINT_PREVIEW, 0, true},
    };
    DocumentOfPages(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(OpenPreview(), nullptr);
        // All the print commands stay available while a document window is active.
        for (const unsigned command : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP})
            EXPECT_TRUE(AfxIsCommandEnabled(Frame(), command)) << command;
        // The counter and the log add up over the rows, so they are cleared just before the
        // command under test.
        m_services.printDialogs = 0;
        m_services.log.clear();
        // Stays false when no dialog is shown, which is why the direct print row expects false
        // although its preview closes too.
        bool previewGoneAtDialog = false;
        m_services.printDialog = [&](QPrinter&, CString&) {
            previewGoneAtDialog = PrintPreview::Of(ActiveChild()->GetSubWindow()) == nullptr;
            return true;
        };
        Frame()->OnCommand(c.command);
        ProcessEvents();
        EXPECT_EQ(m_services.printDialogs, c.printDialogs);
        EXPECT_EQ(previewGoneAtDialog, c.printDialogs > 0);
        const bool printed = !m_services.log.empty();
        EXPECT_EQ(printed, !c.previewStays);
        EXPECT_EQ(PrintPreview::Of(ActiveChild()->GetSubWindow()) != nullptr, c.previewStays);
        if (printed) {
            // The last entry shows that the job ran to its end and did not merely start.
            EXPECT_EQ(m_services.log.back(), "end-doc");
        }
        // Needed after the Print Preview row, whose preview stays; after the two printing rows
        // there is none to close.
        if (PrintPreview* preview = PrintPreview::Of(ActiveChild()->GetSubWindow()))
            preview->Close();
        ProcessEvents();
    }
}

TEST_F(PrintPreviewTest, TheTwoPageChoiceIsStoredAndUsedAtTheNextStart)
{
    DocumentOfPages(3);
    PrintPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetPagesShown(), 1);
    preview->GetButton(PrintPreview::kNumPage)->click();
    EXPECT_EQ(preview->GetPagesShown(), 2);
    // The choice reaches the file through ExitInstance, so the application is shut down before the
    // file is read.
    Uninstall();
    theApp.ExitInstance();
    ProcessEvents();
    const QString ini = qEnvironmentVariable("XDG_CONFIG_HOME") +
                        QStringLiteral("/Local AppWizard-Generated Applications/Spectrel.ini");
    // Read with a separate QSettings, so that the stored key and value are checked apart from the
    // application's own loading.
    EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value("Settings/PreviewPages").toInt(), 2);
    ASSERT_TRUE(theApp.InitInstance());
    Install();
    ProcessEvents();
    DocumentOfPages(3);
    // The old pointer belongs to the run that has ended, so it is replaced before being used
    // again.
    preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetPagesShown(), 2);
}

TEST_F(PrintPreviewTest, APreviewThatCannotBeSetUpSaysCommandFailed)
{
    DocumentOfPages(1);
    CSpectrelView* view = ActiveView();
    // With no printers, no default and a setup dialog that is refused, the preview has no printer
    // to lay its pages out for.
    m_services.printers.clear();
    m_services.defaultPrinter = CString();
    m_services.setupDialog = [](QPrinter&, CString&) { return false; };
    EXPECT_EQ(OpenPreview(), nullptr);
    EXPECT_EQ(m_services.setupDialogs, 1);
    // Fatal, because front() on an empty list in the next check would be undefined.
    ASSERT_EQ(m_messages->Messages().size(), 1u);
    EXPECT_EQ(m_messages->Messages().front().text, CString("Command failed."));
    EXPECT_EQ(ActiveChild()->GetSubWindow()->widget(), view->GetWidget());
}

}  // namespace
