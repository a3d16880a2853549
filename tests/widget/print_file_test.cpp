// Printing to a file through the real print device: the PDF holds every
// page, each with its lines in order and nothing else.

#include "support/app_fixture.h"
#include "support/pdf_pages.h"

#include "app/page_layout.h"
#include "app/spectrel_doc.h"
#include "app/spectrel_view.h"
#include "framework/ui/printing/app_printing.h"
#include "framework/ui/printing/printer_dc.h"

#include <QPrinter>
#include <QTemporaryDir>

#include <string>

namespace {

// The real services, but the Print dialog's answer is chosen: print to a
// file, All or a page range.
class FileChoosingServices : public spectrel::QtPrintServices {
public:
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
    QString dialogFile;
    std::optional<std::pair<int, int>> range;
};

class PrintFileTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_installed = std::make_unique<spectrel::ScopedPrintServices>(theApp.GetPrinting(), m_services);
        m_services.dialogFile = m_dir.filePath("from-dialog.pdf");
    }
    void TearDown() override
    {
        m_installed.reset();
        AppTest::TearDown();
    }
    // L on the printer the runs use.
    static std::int64_t LinesPerPrintedPage(QPrinter& printer)
    {
        const CPrinterDC dc(&printer);
        return LinesPerPage(dc.GetDeviceCaps(VERTRES), dc.GetTextExtent(CSpectrelView::kPrintSample).cy);
    }
    QString PrintToFile(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        m_fileDialogs->ChooseFile(CString(path.toUtf8().constData()));
        PressKeys(QKeySequence(Qt::CTRL | Qt::Key_P));
        return path;
    }

    QTemporaryDir m_dir;
    FileChoosingServices m_services;
    std::unique_ptr<spectrel::ScopedPrintServices> m_installed;
};

QStringList Rows(std::int64_t first, std::int64_t count)
{
    QStringList rows;
    for (std::int64_t i = first; i < first + count; ++i)
        rows.push_back(QStringLiteral("row%1").arg(i));
    return rows;
}

TEST_F(PrintFileTest, ThePdfHoldsEveryPageWithItsLinesInOrder)
{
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
    const std::int64_t n = 2 * perPage + 3;
    const Case cases[] = {
        {"All", n, std::nullopt, {1, 2, 3}},
        {"pages 2 to 3", n, std::pair{2, 3}, {2, 3}},
        {"pages 7 to 9 of 3: page 3 once", n, std::pair{7, 9}, {3}},
        {"no line: one blank page", 0, std::nullopt, {1}},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSpectrelDoc* document = NewDocument();
        ASSERT_NE(document, nullptr);
        for (const QString& row : Rows(0, c.lines))
            document->m_dataLines.Add(row.toStdString());
        document->m_nLineCount = static_cast<int>(c.lines + 1);
        m_services.range = c.range;
        const QString path = PrintToFile(QStringLiteral("run%1.prn").arg(++run));
        EXPECT_TRUE(m_messages->Messages().empty());
        const std::vector<QStringList> pages = PdfPageLines(path);
        ASSERT_EQ(pages.size(), c.pages.size());
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const std::int64_t first = (c.pages[i] - 1) * perPage;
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
    const std::string wide = "start\t" + std::string(5000, 'x') + "end";
    document->m_dataLines.Add(wide);
    document->m_nLineCount = 2;
    const std::vector<QStringList> pages = PdfPageLines(PrintToFile(QStringLiteral("wide.prn")));
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].size(), 1);
    EXPECT_TRUE(pages[0][0].startsWith(QStringLiteral("start"))) << pages[0][0].toStdString();
    EXPECT_FALSE(pages[0][0].endsWith(QStringLiteral("end")));
    EXPECT_LT(pages[0][0].size(), 1000);
}

}  // namespace
