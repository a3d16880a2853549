// Printing to a file through the real print device: the PDF holds every
// page, each with its lines in order and nothing else.

#include "support/pdf_pages.h"
#include "support/print_dialog_driver.h"
#include "support/print_fixture.h"
#include "support/status_dialog_keys.h"

#include "app/page_layout.h"
#include "app/spectrel_doc.h"
#include "app/spectrel_view.h"
#include "framework/ui/printing/app_printing.h"
#include "framework/ui/frames/mdi_child_wnd.h"
#include "framework/ui/printing/print_preview.h"
#include "framework/ui/printing/printer_dc.h"

#include "framework/base/standard_ids.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <string>

namespace {

// The real services, but the Print dialog's answer is chosen: print to
// the file named in it, All or a page range.
class FileChoosingServices : public spectrel::QtPrintServices {
public:
    // Stands in for the user's answer: it names the file and accepts. Without a range the printer
    // is left as it came, which means all pages; the name is cleared because the output goes to a
    // file and not to a queue.
    bool RunPrintDialog(QPrinter& printer, CString& name, QWidget*) override
    {
        printer.setOutputFileName(dialogFile);
        if (range) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(range->first, range->second);
        }
        name = CString();
        return true;
    }
    bool RunPrintSetupDialog(QPrinter&, CString&, QWidget*) override { return true; }
    QString dialogFile;
    std::optional<std::pair<int, int>> range;
};

// A context with the printer's metrics that notes the text drawn on it.
class RecordingPrinterDC : public CPrinterDC {
public:
    using CPrinterDC::CPrinterDC;
    // Keeps the text and leaves out both the position and the drawing, so the lines of a page can
    // be compared as plain strings. The length is passed on because a string_view need not end in
    // a zero.
    void TextOut(std::int64_t, std::int64_t, std::string_view text) override
    {
        lines.push_back(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    QStringList lines;
};

// The real device's metrics depend on the fonts and the printer of the machine, so the tests
// compute the lines per page and build their documents from it instead of stating a number.
class PrintFileTest : public PrintFixture<FileChoosingServices> {
protected:
    // L on the printer the runs use.
    static std::int64_t LinesPerPrintedPage(QPrinter& printer)
    {
        // Uses the page height and the sample text's height on a real printer context, through the
        // LinesPerPage that the application's layout offers, so both must be in the same device
        // units.
        const CPrinterDC dc(&printer);
        return LinesPerPage(dc.GetDeviceCaps(VERTRES), dc.GetTextExtent(CSpectrelView::kPrintSample).cy);
    }
    QString PrintToFile(const QString& name)
    {
        // The file must be set before the keys are pressed, since the Print dialog's answer is
        // read from it during the command. The callers read the file straight after the return.
        m_services.dialogFile = m_dir.filePath(name);
        PressKeys(QKeySequence(Qt::CTRL | Qt::Key_P));
        return m_services.dialogFile;
    }

    QTemporaryDir m_dir;
};

// A count of zero gives an empty list, which is what a blank page is compared with.
QStringList Rows(std::int64_t first, std::int64_t count)
{
    QStringList rows;
    for (std::int64_t i = first; i < first + count; ++i)
        rows.push_back(QStringLiteral("row%1").arg(i));
    return rows;
}

TEST_F(PrintFileTest, ThePdfHoldsEveryPageWithItsLinesInOrder)
{
    // The probe is set to PDF at high resolution so that its metrics match those of the jobs,
    // which also go to a file.
    QPrinter probe(QPrinter::HighResolution);
    probe.setOutputFormat(QPrinter::PdfFormat);
    const std::int64_t perPage = LinesPerPrintedPage(probe);
    ASSERT_GT(perPage, 10);
    struct Case {
        const char* name;
        std::int64_t lines;
        std::optional<std::pair<int, int>> range;
        std::vector<std::int64_t> pages;  // the pages printed, in order
    };
    // Two full pages and three lines more, so the last page is partly filled. With 60 lines a page
    // this is 123 lines, and page 3 holds rows 120 to 122.
    const std::int64_t n = 2 * perPage + 3;
    const Case cases[] = {
        {"All", n, std::nullopt, {1, 2, 3}},
        {"pages 2 to 3", n, std::pair {2, 3}, {2, 3}},
        {"pages 7 to 9 of 3: page 3 once", n, std::pair {7, 9}, {3}},
        {"no line: one blank page", 0, std::nullopt, {1}},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(DocumentWith(c.lines), nullptr);
        m_services.range = c.range;
        // Each run writes to a file of its own, so a job that wrote nothing cannot pass on the
        // pages of the run before.
        const QString path = PrintToFile(QStringLiteral("run%1.prn").arg(++run));
        EXPECT_TRUE(m_messages->Messages().empty());
        const std::vector<QStringList> pages = PdfPageLines(path);
        ASSERT_EQ(pages.size(), c.pages.size());
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const std::int64_t first = (c.pages[i] - 1) * perPage;
            // The count is what remains from the page's first row, at most a full page and not
            // below zero. With 60 lines a page and 123 in all, page 3 gives min(60, 123 - 120) =
            // 3; the empty document gives 0.
            EXPECT_EQ(pages[i], Rows(first, std::min(perPage, std::max<std::int64_t>(c.lines - first, 0))))
                << "page " << c.pages[i];
        }
        theApp.CloseAllDocuments();
        ProcessEvents();
    }
}

TEST_F(PrintFileTest, ALineWiderThanThePageIsCutAtItsEdge)
{
    CSpectrelDoc* document = NewDocument();
    ASSERT_NE(document, nullptr);
    // The start and the end carry different words, so the checks can tell which part was printed.
    // The 5000 characters between them are meant to be far more than a page is wide.
    const std::string wide = "start\t" + std::string(5000, 'x') + "end";
    document->m_dataLines.Add(wide);
    document->m_nLineCount = 2;
    const std::vector<QStringList> pages = PdfPageLines(PrintToFile(QStringLiteral("wide.prn")));
    ASSERT_EQ(pages.size(), 1u);
    // One line on one page: the rest of the text is cut off and not wrapped onto a second line.
    ASSERT_EQ(pages[0].size(), 1);
    EXPECT_TRUE(pages[0][0].startsWith(QStringLiteral("start"))) << pages[0][0].toStdString();
    EXPECT_FALSE(pages[0][0].endsWith(QStringLiteral("end")));
    EXPECT_LT(pages[0][0].size(), 1000);
}

TEST_F(PrintFileTest, EscDuringTheJobLeavesTheFileAsItWas)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> before;  // none: no file there
    };
    const Case cases[] = {{"no file there", std::nullopt}, {"a file chosen to be overwritten", "kept\n"}};
    QPrinter probe(QPrinter::HighResolution);
    // Fifty pages keep the job running long enough for the key press to reach the status dialog
    // before the last page.
    ASSERT_NE(DocumentWith(50 * LinesPerPrintedPage(probe)), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_dir.filePath(QStringLiteral("abandoned.prn"));
        // Clears what the case before may have left, so that "no file there" is true when its turn
        // comes and the second case starts from its own contents.
        QFile::remove(path);
        if (c.before) {
            // The file object ends with this block, which closes it and writes its contents out
            // before the job starts.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*c.before);
        }
        // Must be arranged before the print begins, because PrintToFile does not return until the
        // job is over.
        PressEscInStatusDialogWhenShown();
        PrintToFile(QStringLiteral("abandoned.prn"));
        QFile file(path);
        EXPECT_EQ(file.exists(), c.before.has_value());
        if (c.before && file.open(QIODevice::ReadOnly)) {
            EXPECT_EQ(file.readAll(), *c.before);
        }
        // Nothing beside it: no temporary of the job.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
                  c.before ? QStringList {QStringLiteral("abandoned.prn")} : QStringList {});
        EXPECT_TRUE(m_messages->Messages().empty());
        EXPECT_TRUE(Frame()->GetWidget()->isEnabled());
    }
}

TEST_F(PrintFileTest, AFinishedJobReplacesTheFileChosen)
{
    const QString path = m_dir.filePath(QStringLiteral("replaced.prn"));
    {
        // The block closes the old file before the job has to replace it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old\n");
    }
    ASSERT_NE(DocumentWith(3), nullptr);
    PrintToFile(QStringLiteral("replaced.prn"));
    EXPECT_EQ(PdfPageLines(path), (std::vector<QStringList> {Rows(0, 3)}));
    // The replaced file must be alone in the folder: a finished job leaves no temporary behind
    // either.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("replaced.prn")});
}

TEST_F(PrintFileTest, ThePreviewShowsThePagesThatArePrinted)
{
    QPrinter probe(QPrinter::HighResolution);
    // Two full pages and seven lines, so the comparison covers page breaks and a last page that is
    // partly filled.
    ASSERT_NE(DocumentWith(2 * LinesPerPrintedPage(probe) + 7), nullptr);
    // The print makes its printer (a file) the selection, which the preview shows.
    const std::vector<QStringList> printed = PdfPageLines(PrintToFile(QStringLiteral("printed.prn")));
    Frame()->OnCommand(ID_FILE_PRINT_PREVIEW);
    ProcessEvents();
    spectrel::PrintPreview* preview = spectrel::PrintPreview::Of(ActiveChild()->GetSubWindow());
    ASSERT_NE(preview, nullptr);
    std::vector<QStringList> shown;
    for (std::uint32_t page = 1; page <= preview->GetPageCount(); ++page) {
        // A new context for each page keeps the recorded lines apart. It is built on the preview's
        // own printer, so the preview lays out its pages with the same metrics it shows them with.
        RecordingPrinterDC dc(&preview->GetPrinter());
        preview->DrawPage(dc, page);
        shown.push_back(dc.lines);
    }
    preview->Close();
    ProcessEvents();
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(printed, shown);
}

// Qt's own Print dialog, with the real services: this program's test
// process sees no printer, so it offers Print to File (PDF) alone.
class PrintDialogFileTest : public AppTest {
protected:
    CSpectrelDoc* DocumentWith(std::int64_t lines)
    {
        CSpectrelDoc* document = NewDocument();
        if (document)
            FillRows(*document, lines);
        return document;
    }
    QTemporaryDir m_dir;
};

TEST_F(PrintDialogFileTest, TheDialogsOwnFileIsUsedAndTheNextJobProposesItsOwnName)
{
    ASSERT_NE(DocumentWith(3), nullptr);
    const QString typed = m_dir.filePath(QStringLiteral("typed.pdf"));
    bool typedIn = false;
    // The handler has to be in place before the keys are pressed, because the modal dialog holds
    // up the code below until it closes.
    WhenModalShown([&](QWidget* dialog) {
        auto* file = FieldOf<QLineEdit>(dialog, QStringLiteral("Output &file:"));
        typedIn = file && file->isEnabled();
        if (typedIn) {
            TypeInto(file, typed);
            QTest::keyClick(file, Qt::Key_Return);
        } else {
            // Without a usable file field the dialog is still closed, so the test goes on to fail
            // at the check of `typedIn` instead of waiting in the dialog.
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    });
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_P));
    ASSERT_TRUE(typedIn);
    // Asked once: no "Print to File" dialog after the Print dialog.
    EXPECT_TRUE(m_fileDialogs->Requests().empty());
    EXPECT_EQ(PdfPageLines(typed), (std::vector<QStringList> {Rows(0, 3)}));
    EXPECT_TRUE(m_messages->Messages().empty());

    // The next document's Print dialog proposes a file named after it, in
    // the folder of the last one, not the last job's file.
    CSpectrelDoc* second = DocumentWith(1);
    ASSERT_NE(second, nullptr);
    QString proposed;
    WhenModalShown([&](QWidget* dialog) {
        if (auto* file = FieldOf<QLineEdit>(dialog, QStringLiteral("Output &file:")))
            proposed = file->text();
        // The second dialog is cancelled once its proposal has been read, so "typed.pdf" must
        // remain the one file in the folder.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_EQ(proposed, m_dir.filePath(QString::fromUtf8(second->GetTitle().GetString()) + QStringLiteral(".pdf")));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("typed.pdf")});
    EXPECT_TRUE(m_fileDialogs->Requests().empty());
}

}  // namespace
