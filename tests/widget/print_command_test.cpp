// The print commands over fake print services: the order of the printing
// steps and the job record's fields, the pages and their lines, the page
// range, the dialogs and their Cancel, the status dialog, a job that cannot
// start, the direct print and Print Setup.

#include "support/fake_print_services.h"
#include "support/print_fixture.h"

#include "app/spectrel_doc.h"
#include "app/spectrel_view.h"
#include "framework/ui/printing/app_printing.h"
#include "framework/ui/printing/print_info.h"
#include "framework/ui/printing/print_loop.h"
#include "framework/ui/printing/print_status_dialog.h"
#include "framework/ui/drawing/cdc.h"

#include "framework/base/standard_ids.h"

#include <QApplication>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <optional>
#include <string>

namespace {

using Lines = std::vector<std::string>;

// Found by walking the application's top-level widgets, since the tests hold no pointer to the
// dialog that the running job creates. A dialog that exists but is hidden does not count, so the
// result is null when none is on screen; the callers check for that before they use it.
spectrel::PrintStatusDialog* ShownStatusDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<spectrel::PrintStatusDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// A view that logs each printing step, with the page count it announces
// (none: the length stays unknown).
class LoggingView : public CView {
public:
    // The log is held by reference and must outlive the view. The test passes the fake services'
    // own log, so the view's steps and the device's steps such as "start-page" land in one
    // sequence and their relative order can be compared.
    LoggingView(std::vector<std::string>& log, std::optional<std::uint32_t> pages) : m_log(log), m_pages(pages) {}

    bool OnPreparePrinting(CPrintInfo* pInfo) override
    {
        // The record is logged on both sides of DoPreparePrinting, so that a field the call
        // changes shows as a difference: the preview page count goes from 0 to 2 in the expected
        // log.
        m_log.push_back("prepare " + Fields(*pInfo));
        const bool prepared = DoPreparePrinting(pInfo);
        m_log.push_back("prepared " + Fields(*pInfo));
        return prepared;
    }
    void OnBeginPrinting(CDC*, CPrintInfo* pInfo) override
    {
        m_log.push_back("begin");
        // The length is announced here, after preparation, so the "prepared" entry still shows the
        // maximum of 65535. With no count the record is left alone.
        if (m_pages)
            pInfo->SetMaxPage(*m_pages);
    }
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override
    {
        // The base class runs first, and the continue flag is read after it, so that a stop
        // decided there appears in this entry, as in "dc 2 stop" for the unknown length.
        CView::OnPrepareDC(pDC, pInfo);
        m_log.push_back("dc " + std::to_string(pInfo->m_nCurPage) + (pInfo->m_bContinuePrinting ? "" : " stop"));
    }
    void OnPrint(CDC*, CPrintInfo* pInfo) override
    {
        const CRect64& r = pInfo->m_rectDraw;
        m_log.push_back("print " + std::to_string(pInfo->m_nCurPage) + " in " + std::to_string(r.left) + "," +
                        std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom));
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { m_log.push_back("end"); }
    void OnDraw(CDC*) override { m_log.push_back("draw"); }

private:
    static std::string Fields(const CPrintInfo& info)
    {
        // The words "direct" and "preview" appear just when their flags are set, so an expected
        // string without them also checks that both flags are off.
        return std::to_string(info.GetMinPage()) + "-" + std::to_string(info.GetMaxPage()) + " from " +
               std::to_string(info.GetFromPage()) + " to " + std::to_string(info.GetToPage()) + " cur " +
               std::to_string(info.m_nCurPage) + (info.m_bDirect ? " direct" : "") +
               (info.m_bPreview ? " preview" : "") + " previewPages " + std::to_string(info.m_nNumPreviewPages) +
               " desc " + info.m_strPageDesc.Str();
    }
    QWidget* CreateViewWidget(QWidget* parent) override { return new QWidget(parent); }

    std::vector<std::string>& m_log;
    std::optional<std::uint32_t> m_pages;
};

class PrintCommandTest : public PrintFixture<FakePrintServices> {
protected:
    // Goes through the keyboard shortcut rather than a direct call, so the command's routing is
    // part of what is tested. The tests read the pages and the log as soon as this returns.
    void Print() { PressKeys(QKeySequence(Qt::CTRL | Qt::Key_P)); }
    // The pages the dialog asks for: `from` to `to`.
    void AskForPages(int from, int to)
    {
        // The numbers are captured by value because the lambda stays in the services after this
        // method has returned. It answers each later Print dialog too, until a test puts another
        // one in its place.
        m_services.printDialog = [from, to](QPrinter& printer, CString&) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(from, to);
            return true;
        };
    }
    // The first line of each printed page (none for a blank page).
    std::vector<std::string> FirstLines() const
    {
        // A blank page gives an empty string instead of being skipped, so the result keeps one
        // entry for each page, in page order.
        std::vector<std::string> firsts;
        for (const auto& page : m_services.pages)
            firsts.push_back(page.empty() ? "" : page.front().text);
        return firsts;
    }
};

TEST_F(PrintCommandTest, StepsRunInOrderWithTheRecordsFields)
{
    struct Case {
        const char* name;
        std::optional<std::uint32_t> pages;
        std::vector<std::string> afterBegin;
    };
    // Each printed page has two "dc" entries, one before "start-page" and one after it. In the
    // second case the "dc 2 stop" entry comes before any second "start-page", so the job ends
    // without an empty page 2.
    const Case cases[] = {
        {"two pages",
         2,
         {"start-doc ", "dc 1", "start-page", "dc 1", "print 1 in 0,0,600,990", "end-page", "dc 2", "start-page",
          "dc 2", "print 2 in 0,0,600,990", "end-page", "end-doc", "end"}},
        // A length never announced prints page 1 only.
        {"unknown length",
         std::nullopt,
         {"start-doc ", "dc 1", "start-page", "dc 1", "print 1 in 0,0,600,990", "end-page", "dc 2 stop", "end-doc",
          "end"}},
    };
    // This setting is the source of the "previewPages 2" in the "prepared" line; the value 2
    // differs from the record's initial 0, so the copy can be seen.
    theApp.SetNumPreviewPages(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by the cases and compared whole, so entries of the case before must go
        // first.
        m_services.log.clear();
        LoggingView view(m_services.log, c.pages);
        ASSERT_TRUE(view.Create(nullptr, nullptr, nullptr));
        spectrel::RunPrintCommand(view, false);
        std::vector<std::string> expected {
            "prepare 1-65535 from 1 to 65535 cur 1 previewPages 0 desc Page %u\nPages %u-%u\n",
            "prepared 1-65535 from 1 to 65535 cur 1 previewPages 2 desc Page %u\nPages %u-%u\n", "begin"};
        // The first three entries are the same for both cases, because the announced length plays
        // no part until OnBeginPrinting; the case adds what follows.
        expected.insert(expected.end(), c.afterBegin.begin(), c.afterBegin.end());
        EXPECT_EQ(m_services.log, expected);
    }
    EXPECT_TRUE(m_messages->Messages().empty());
}

TEST_F(PrintCommandTest, PagesHoldTheirLinesBelowAOneLineMargin)
{
    // A page holds one line fewer than its height has room for: 990 / 15 = 66, less the margin
    // line, gives 65. A height of 29 has room for one line, which the margin takes, so five lines
    // give a single blank page and not an endless run of them.
    struct Case {
        const char* name;
        int height;
        std::int64_t lines;
        std::vector<std::size_t> perPage;
    };
    // py = 15: D = 990 gives L = 65.
    const Case cases[] = {
        {"131 lines", 990, 131, {65, 65, 1}},
        {"130 lines", 990, 130, {65, 65}},
        {"no line: one blank page", 990, 0, {0}},
        {"L times 3", 990, 195, {65, 65, 65}},
        {"L times 3 plus 1", 990, 196, {65, 65, 65, 1}},
        {"a page too short for a line", 29, 5, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The metrics must be in place before the job starts, since the page division is worked
        // out from them.
        m_services.metrics.height = c.height;
        m_services.pages.clear();
        DocumentWith(c.lines);
        Print();
        std::vector<std::size_t> perPage;
        // The row number runs on across the pages and is not reset, so a line lost or repeated at
        // a page break makes each later comparison fail.
        std::int64_t next = 0;
        for (const auto& page : m_services.pages) {
            perPage.push_back(page.size());
            for (std::size_t k = 0; k < page.size(); ++k) {
                EXPECT_EQ(page[k].text, Row(next++));
                EXPECT_EQ(page[k].x, 4 * m_services.metrics.charWidth);  // the width of "2222"
                // The first line, k = 0, sits one pitch down, which is the margin at the top; with
                // a pitch of 15 the lines start at 15, 30, 45 and so on.
                EXPECT_EQ(page[k].y, static_cast<std::int64_t>(k + 1) * m_services.metrics.pitch);
            }
        }
        EXPECT_EQ(perPage, c.perPage);
        // The document is closed and the pending events are handled before the next case makes its
        // own, so that one case's document is not there in the next.
        theApp.CloseAllDocuments();
        ProcessEvents();
    }
}

TEST_F(PrintCommandTest, ADocumentOfMoreThan65535PagesPrintsEveryPage)
{
    // Two pitches leave one line after the margin, so the number of pages equals the number of
    // lines.
    m_services.metrics.height = 2 * m_services.metrics.pitch;  // one line a page
    // Two more than 65535, the largest page number the record starts with. A page counter of 16
    // bits would wrap here, as 65537 becomes 1, and a job capped by that initial maximum would
    // stop two pages early.
    constexpr std::int64_t kLines = 65537;
    DocumentWith(kLines);
    Print();
    ASSERT_EQ(m_services.pages.size(), static_cast<std::size_t>(kLines));
    ASSERT_EQ(m_services.pages.back().size(), 1u);
    // Rows count from zero, so the last of 65537 lines is Row(65536). Seeing it on the last page
    // shows that the end of the document was reached, not just that enough pages came out.
    EXPECT_EQ(m_services.pages.back().front().text, Row(kLines - 1));
    EXPECT_EQ(m_services.log.back(), "end-doc");
}

TEST_F(PrintCommandTest, TheRangeIsClampedToThePages)
{
    // Page p starts at Row((p - 1) * 65), so page 2 starts at Row(65) and page 5 at Row(260). For
    // 7 to 9 both ends are pulled back to 5, which leaves one page; for 0 to 1 the start is raised
    // to 1.
    struct Case {
        const char* name;
        int from;
        int to;
        std::vector<std::string> firsts;
    };
    // 5 pages of 65 lines.
    const Case cases[] = {
        {"2 to 3", 2, 3, {Row(65), Row(130)}},
        {"7 to 9: page 5 once", 7, 9, {Row(260)}},
        {"0 to 1", 0, 1, {Row(0)}},
    };
    DocumentWith(5 * 65);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One document serves the three cases, so the pages of the job before are dropped to keep
        // FirstLines to the current job.
        m_services.pages.clear();
        AskForPages(c.from, c.to);
        Print();
        EXPECT_EQ(FirstLines(), c.firsts);
    }
}

TEST_F(PrintCommandTest, ThePrintDialogOpensWithAllAndTheFullPageFields)
{
    DocumentWith(3);
    std::vector<std::string> seen;
    // Notes the state in which the printer reaches the dialog, before any answer is given, and
    // then accepts it unchanged.
    m_services.printDialog = [&seen](QPrinter& printer, CString&) {
        seen.push_back(std::to_string(printer.printRange()) + " " + std::to_string(printer.fromPage()) + "-" +
                       std::to_string(printer.toPage()));
        return true;
    };
    Print();
    AskForPages(1, 1);
    Print();  // a range chosen before does not carry over
    // AskForPages replaced the noting lambda, so it is set again for the third job. The second job
    // therefore adds nothing to `seen`, and two entries are expected from three jobs.
    m_services.printDialog = [&seen](QPrinter& printer, CString&) {
        seen.push_back(std::to_string(printer.printRange()) + " " + std::to_string(printer.fromPage()) + "-" +
                       std::to_string(printer.toPage()));
        return true;
    };
    Print();
    const std::string all = std::to_string(QPrinter::AllPages) + " 1-65535";
    EXPECT_EQ(seen, (std::vector<std::string> {all, all}));
    // Three lines fit on one page, so each of the three accepted jobs adds one page, including the
    // one with the range 1 to 1.
    EXPECT_EQ(m_services.pages.size(), 1u + 1u + 1u);
}

TEST_F(PrintCommandTest, CancelInEitherDialogPrintsNothingAndSaysNothing)
{
    struct Case {
        const char* name;
        bool printDialogAccepts;
        bool toFile;
    };
    const Case cases[] = {{"Print dialog", false, false}, {"Print to File dialog", true, true}};
    DocumentWith(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A print to a file that the Print dialog did not name: the
        // "Print to File" dialog asks for it.
        m_services.printDialog = [c](QPrinter& printer, CString& name) {
            // PDF output with an empty printer name stands for a print to a file, and no output
            // file is set, which leads on to the second dialog.
            if (c.toFile) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                name = CString();
            }
            return c.printDialogAccepts;
        };
        // With no file to give, the fake file dialog answers as if the user had pressed Cancel.
        m_services.printFile.reset();
        Print();
        // The log is not cleared between the cases: it must still be empty after both, so neither
        // may get as far as "start-doc".
        EXPECT_TRUE(m_services.log.empty());
        EXPECT_TRUE(m_messages->Messages().empty());
    }
    // One request from two cases: cancelling the Print dialog must end the command before a file
    // is asked for.
    ASSERT_EQ(m_services.fileRequests.size(), 1u);
    const CFileDialogRequest& request = m_services.fileRequests.front();
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.title, CString("Print to File"));
    EXPECT_EQ(request.proposedName, CString("Output.prn"));
    EXPECT_EQ(request.defaultExtension, CString("prn"));
    EXPECT_EQ(request.filters, (std::vector<CString> {"Printer Files (*.prn)", "All Files (*.*)"}));
}

TEST_F(PrintCommandTest, PrintToFileAsksForTheFileOnceAndNamesTheJobAfterTheDocument)
{
    struct Case {
        const char* name;
        QString dialogFile;  // the Print dialog's own output file; empty: none named
        const char* printedTo;
        std::size_t fileDialogs;
    };
    const Case cases[] = {{"the Print dialog's file", "/tmp/chosen-in-dialog.pdf", "/tmp/chosen-in-dialog.pdf", 0},
                          {"no file named in the Print dialog", QString(), "/tmp/out/job.prn", 1}};
    CSpectrelDoc* document = DocumentWith(10);
    // The file dialog would give this answer in both cases. In the first it must go unused, which
    // the count of 0 and the different target in the log both show.
    m_services.printFile = CString("/tmp/out/job.prn");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_services.log.clear();
        m_services.fileRequests.clear();
        m_services.printDialog = [c](QPrinter& printer, CString& name) {
            // The name is set before the format because Qt returns the printer to its native
            // format when the output name is empty; in the other order the second case would no
            // longer be a print to a file.
            printer.setOutputFileName(c.dialogFile);
            printer.setOutputFormat(QPrinter::PdfFormat);
            name = CString();
            return true;
        };
        Print();
        EXPECT_EQ(m_services.fileRequests.size(), c.fileDialogs);
        ASSERT_FALSE(m_services.log.empty());
        EXPECT_EQ(m_services.log.front(), "start-doc " + document->GetTitle().Str() + " > " + c.printedTo);
        EXPECT_EQ(m_services.log.back(), "end-doc");
    }
}

TEST_F(PrintCommandTest, TheStatusDialogShowsTheJobAndEscAbandonsIt)
{
    CSpectrelDoc* document = DocumentWith(3 * 65);
    std::vector<QString> texts;
    bool mainWindowDisabled = false;
    // Called after a page while the job is still running, the one time the status dialog can be
    // looked at. A failed ASSERT here leaves just the lambda, not the test, so the job then runs
    // on.
    m_services.afterPage = [&] {
        spectrel::PrintStatusDialog* status = ShownStatusDialog();
        ASSERT_NE(status, nullptr);
        texts.push_back(status->windowTitle());
        for (QLabel* label : status->findChildren<QLabel*>())
            texts.push_back(label->text());
        // Read inside the job and checked after it, together with the window being enabled again,
        // so that both the lock and its release are covered.
        mainWindowDisabled = !Frame()->GetWidget()->isEnabled();
        // The user presses Esc in the dialog after the first page.
        QTest::keyClick(status, Qt::Key_Escape);
    };
    Print();
    const QString title = QString::fromStdString(document->GetTitle().Str());
    // The texts are the window title followed by the labels in the order of the dialog's children.
    // One set is expected, since Esc after page 1 keeps the hook from running for a second page.
    EXPECT_EQ(texts, (std::vector<QString> {"Spectrel", "Printing", "Document :", title, "Page :", "Page 1",
                                            "Printer :", "fake-queue", "Port :", "fake-queue:port"}));
    EXPECT_TRUE(mainWindowDisabled);
    EXPECT_TRUE(Frame()->GetWidget()->isEnabled());
    // The document has three pages, so one page and a final "abort-doc" show that the cancel took
    // effect before page 2 and that the job was not ended as a finished one.
    EXPECT_EQ(m_services.pages.size(), 1u);
    EXPECT_EQ(m_services.log.back(), "abort-doc");
    EXPECT_TRUE(m_messages->Messages().empty());
}

TEST_F(PrintCommandTest, TheCancelButtonAbandonsTheJob)
{
    DocumentWith(3 * 65);
    m_services.afterPage = [] {
        spectrel::PrintStatusDialog* status = ShownStatusDialog();
        ASSERT_NE(status, nullptr);
        const auto buttons = status->findChildren<QPushButton*>();
        // The dialog must have exactly one button for the next step to be sure it presses Cancel.
        // Space is the key that activates a push button.
        ASSERT_EQ(buttons.size(), 1);
        QTest::keyClick(buttons.front(), Qt::Key_Space);
    };
    Print();
    EXPECT_EQ(m_services.pages.size(), 1u);
    EXPECT_EQ(m_services.log.back(), "abort-doc");
}

TEST_F(PrintCommandTest, AJobThatCannotStartSaysSo)
{
    DocumentWith(3);
    // The fake refuses to start the document, after the Print dialog has been accepted. The main
    // window must be usable again on this path too, not just after a job that ran.
    m_services.startSucceeds = false;
    Print();
    EXPECT_TRUE(m_services.pages.empty());
    ASSERT_EQ(m_messages->Messages().size(), 1u);
    EXPECT_EQ(m_messages->Messages().front().text, CString("Could not start print job."));
    EXPECT_EQ(m_messages->Messages().front().caption, CString("Spectrel"));
    EXPECT_TRUE(Frame()->GetWidget()->isEnabled());
}

TEST_F(PrintCommandTest, AVanishedPrinterIsDroppedAndTheDialogShownAgain)
{
    DocumentWith(3);
    m_services.printers = {"fake-queue", "gone"};
    Print();  // "gone" becomes the selection
    // This answer makes "gone" the selection when the job below is printed.
    m_services.printDialog = [](QPrinter&, CString& name) {
        name = "gone";
        return true;
    };
    Print();
    // The selected printer leaves the list between two jobs. The next command opens the dialog
    // with "gone", finds after the accept that it is not there, and opens it again with the
    // default, so one Print gives two entries.
    m_services.printers = {"fake-queue"};
    std::vector<std::string> offered;
    m_services.printDialog = [&offered](QPrinter&, CString& name) {
        offered.push_back(name.Str());
        return true;
    };
    Print();
    EXPECT_EQ(offered, (std::vector<std::string> {"gone", "fake-queue"}));
}

TEST_F(PrintCommandTest, DirectPrintUsesTheNamedPrinterTheSelectionOrTheDefault)
{
    struct Case {
        const char* name;
        std::optional<CString> named;
        bool selectFirst;
        std::vector<CString> printers;
        CString defaultPrinter;
        int dialogs;
        CString printedOn;  // empty: nothing printed
        const char* message;
    };
    // The default stays "fake-queue" where the selection or the named printer is "other", so
    // printing on "other" shows that each of these goes before the default. A named printer that
    // is missing gives the message and does not fall back to the default.
    const Case cases[] = {
        {"the default", std::nullopt, false, {"fake-queue", "other"}, "fake-queue", 0, "fake-queue", nullptr},
        {"the selection", std::nullopt, true, {"fake-queue", "other"}, "fake-queue", 0, "other", nullptr},
        {"the named printer", CString("other"), false, {"fake-queue", "other"}, "fake-queue", 0, "other", nullptr},
        {"a named printer that is not there",
         CString("nowhere"),
         false,
         {"fake-queue"},
         "fake-queue",
         0,
         "",
         "Could not start print job."},
        {"no printer at all: the Print dialog", std::nullopt, false, {}, "", 1, "", nullptr},
    };
    DocumentWith(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_services.printers = c.printers;
        m_services.defaultPrinter = c.defaultPrinter;
        // The selection belongs to the application and lasts from case to case, so it is dropped
        // here; otherwise "other" would still be chosen in the cases after the second.
        theApp.GetPrinting().DropSelection();
        if (c.selectFirst) {
            // An ordinary print job is the way to make "other" the selection. It leaves traces of
            // its own, which is why the counters and lists are reset after it and not before.
            m_services.printDialog = [](QPrinter&, CString& name) {
                name = "other";
                return true;
            };
            Print();
        }
        m_services.printDialog = [](QPrinter&, CString&) { return false; };  // Cancel, when shown
        m_services.printDialogs = 0;
        m_services.printerOfDevice.clear();
        m_messages->Clear();
        if (c.named)
            theApp.GetPrinting().m_shellPrinter = spectrel::NamedPrinter {*c.named, "driver", "port"};
        Frame()->OnCommand(ID_FILE_PRINT_DIRECT);
        ProcessEvents();
        // The named printer also lives in the application, and would decide the next case's
        // printer if it stayed set.
        theApp.GetPrinting().m_shellPrinter.reset();
        EXPECT_EQ(m_services.printDialogs, c.dialogs);
        // An empty name in the case means that no device may have been opened at all, so the
        // expected list is then empty and not a list with one empty name.
        EXPECT_EQ(m_services.printerOfDevice,
                  c.printedOn.IsEmpty() ? std::vector<CString> {} : std::vector<CString> {c.printedOn});
        if (c.message) {
            ASSERT_EQ(m_messages->Messages().size(), 1u);
            EXPECT_EQ(m_messages->Messages().front().text, CString(c.message));
        } else {
            EXPECT_TRUE(m_messages->Messages().empty());
        }
    }
}

TEST_F(PrintCommandTest, PrintSetupChoosesThePrinterAndPrintsNothing)
{
    DocumentWith(3);
    m_services.printers = {"fake-queue", "other"};
    m_services.setupDialog = [](QPrinter&, CString& name) {
        name = "other";
        return true;
    };
    Frame()->OnCommand(ID_FILE_PRINT_SETUP);
    ProcessEvents();
    EXPECT_EQ(m_services.setupDialogs, 1);
    // Accepting the setup dialog must not start a job.
    EXPECT_TRUE(m_services.log.empty());
    std::string offered;
    // The choice is checked through the name that the next Print dialog is opened with. The lambda
    // then cancels, as nothing needs to be printed for that.
    m_services.printDialog = [&offered](QPrinter&, CString& name) {
        offered = name.Str();
        return false;
    };
    Print();
    EXPECT_EQ(offered, "other");
}

}  // namespace
