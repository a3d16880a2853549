// Printing on a real CUPS queue, "spectrel-test" (the default printer of the
// test program's own daemon, its jobs landing as PDF in one file): through
// the real Print dialog and by the direct print.

#include "support/pdf_pages.h"
#include "support/print_dialog_driver.h"
#include "support/print_fixture.h"
#include "support/status_dialog_keys.h"
#include "support/test_queue.h"

#include "app/page_layout.h"
#include "app/spectrel_doc.h"
#include "app/spectrel_view.h"
#include "framework/ui/printing/app_printing.h"
#include "framework/ui/printing/printer_dc.h"

#include "framework/base/standard_ids.h"

#include <QFile>
#include <QLabel>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// Presses `key` in the next modal dialog once it is up, and notes how the
// dialog was set up.
struct DialogKeys {
    void PressWhenShown(Qt::Key key)
    {
        QTimer::singleShot(50, [this, key] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) {
                PressWhenShown(key);
                return;
            }
            if (auto* print = qobject_cast<QPrintDialog*>(dialog)) {
                allPages = print->printRange() == QAbstractPrintDialog::AllPages;
                fields = {print->fromPage(), print->toPage(), print->minPage(), print->maxPage()};
                selectionOffered = print->testOption(QAbstractPrintDialog::PrintSelection);
            }
            QTest::keyClick(dialog, key);
        });
    }
    bool allPages = false;
    std::vector<int> fields;
    bool selectionOffered = true;
};

// Reads the labels of the printing status dialog once it is shown, while
// the job runs, into `labels` (in the order of the dialog's rows).
void ReadStatusLabelsWhenShown(QStringList& labels)
{
    QTimer::singleShot(0, [&labels] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<spectrel::PrintStatusDialog*>(widget); dialog && dialog->isVisible()) {
                for (const QLabel* label : dialog->findChildren<QLabel*>())
                    labels << label->text();
                return;
            }
        ReadStatusLabelsWhenShown(labels);
    });
}

class PrintQueueTest : public QueueTest {
protected:
    CSpectrelDoc* DocumentWith(std::int64_t lines)
    {
        CSpectrelDoc* document = NewDocument();
        FillRows(*document, lines);
        return document;
    }
    // The job's pages once the queue has written them.
    static std::vector<QStringList> QueuedPages()
    {
        return QueueWroteOutput() ? PdfPageLines(QueueOutput()) : std::vector<QStringList>();
    }
    // Every job the queue was ever given.
    static qsizetype JobsEver() { return Jobs(kQueue, true).size(); }
    // L on the test queue.
    static std::int64_t LinesPerQueuePage()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(kQueue);
        const CPrinterDC dc(&printer);
        return LinesPerPage(dc.GetDeviceCaps(VERTRES), dc.GetTextExtent(CSpectrelView::kPrintSample).cy);
    }
};

QStringList Rows(std::int64_t first, std::int64_t count)
{
    QStringList rows;
    for (std::int64_t i = first; i < first + count; ++i)
        rows << QString::fromStdString(Row(i));
    return rows;
}

// The from and to fields of the range "Pages from", left to right.
QList<QSpinBox*> RangeFields(QAbstractButton* pagesFrom)
{
    QList<QSpinBox*> fields = pagesFrom->parentWidget()->findChildren<QSpinBox*>();
    std::sort(fields.begin(), fields.end(), [](QSpinBox* a, QSpinBox* b) { return a->x() < b->x(); });
    return fields;
}

TEST_F(PrintQueueTest, APrintThroughTheDialogLandsWithEveryPage)
{
    DocumentWith(400);
    DialogKeys keys;
    keys.PressWhenShown(Qt::Key_Return);
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_TRUE(keys.allPages);
    EXPECT_EQ(keys.fields, (std::vector<int> {1, 65535, 1, 65535}));
    EXPECT_FALSE(keys.selectionOffered);
    const std::vector<QStringList> pages = QueuedPages();
    ASSERT_GE(pages.size(), 2u);
    QStringList all;
    for (const QStringList& page : pages)
        all += page;
    ASSERT_EQ(all.size(), 400);
    EXPECT_EQ(all.front(), "row0");
    EXPECT_EQ(all.back(), "row399");
    EXPECT_TRUE(m_messages->Messages().empty());
}

TEST_F(PrintQueueTest, EscInTheDialogPrintsNothing)
{
    DocumentWith(10);
    const qsizetype jobs = JobsEver();
    DialogKeys keys;
    keys.PressWhenShown(Qt::Key_Escape);
    // The command returns once a job would have been handed to the queue.
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_EQ(JobsEver(), jobs);
    EXPECT_FALSE(QFile::exists(QueueOutput()));
    EXPECT_TRUE(m_messages->Messages().empty());
}

TEST_F(PrintQueueTest, ADirectPrintUsesTheDefaultQueueWithoutADialog)
{
    DocumentWith(100);
    Frame()->OnCommand(ID_FILE_PRINT_DIRECT);
    ProcessEvents();
    const std::vector<QStringList> pages = QueuedPages();
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.front().front(), "row0");
    EXPECT_TRUE(m_messages->Messages().empty());
}

TEST_F(PrintQueueTest, ThePortShownIsTheQueuesDeviceUri)
{
    DocumentWith(5);
    QStringList labels;
    ReadStatusLabelsWhenShown(labels);
    Frame()->OnCommand(ID_FILE_PRINT_DIRECT);
    ProcessEvents();
    const qsizetype port = labels.indexOf(QStringLiteral("Port :"));
    ASSERT_GE(port, 0) << labels.join(u'|').toStdString();
    ASSERT_LT(port + 1, labels.size());
    EXPECT_EQ(labels[port + 1], QStringLiteral("file://") + QueueOutput());
    EXPECT_EQ(labels[labels.indexOf(QStringLiteral("Printer :")) + 1], kQueue);
}

TEST_F(PrintQueueTest, ADirectPrintToTheNamedQueueOrSaysItCannotStart)
{
    struct Case {
        const char* name;
        QString queue;
        bool lands;
    };
    const Case cases[] = {{"the test queue", kQueue, true}, {"a queue that is not there", "no-such-queue", false}};
    DocumentWith(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(QueueOutput());
        m_messages->Clear();
        theApp.GetPrinting().m_shellPrinter =
            spectrel::NamedPrinter {CString(c.queue.toUtf8().constData()), "driver", "port"};
        Frame()->OnCommand(ID_FILE_PRINT_DIRECT);
        ProcessEvents();
        theApp.GetPrinting().m_shellPrinter.reset();
        if (c.lands) {
            EXPECT_EQ(QueuedPages().size(), 1u);
            EXPECT_TRUE(m_messages->Messages().empty());
        } else {
            ASSERT_EQ(m_messages->Messages().size(), 1u);
            EXPECT_EQ(m_messages->Messages().front().text, CString("Could not start print job."));
        }
    }
}

TEST_F(PrintQueueTest, EscDuringTheJobSendsNothingToTheQueue)
{
    DocumentWith(50'000);
    const qsizetype jobs = JobsEver();
    PressEscInStatusDialogWhenShown();
    Frame()->OnCommand(ID_FILE_PRINT_DIRECT);
    ProcessEvents();
    EXPECT_EQ(JobsEver(), jobs);
    EXPECT_FALSE(QFile::exists(QueueOutput()));
    EXPECT_TRUE(m_messages->Messages().empty());
}

// The Print dialog offers a range from one page to another and nothing that
// a job would not honour: no page list ("2,4"), no Page Set (odd or even
// pages), no Reverse. The range typed into it is what the queue gets.
TEST_F(PrintQueueTest, ThePrintDialogOffersOnlyTheRangeThatIsPrinted)
{
    const std::int64_t perPage = LinesPerQueuePage();
    ASSERT_GT(perPage, 0);
    DocumentWith(5 * perPage);
    QStringList shown;
    qsizetype textFields = -1;
    bool typed = false;
    WhenModalShown([&](QWidget* dialog) {
        if (!ExpandOptions(dialog)) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        shown = ShownTexts(dialog);
        textFields = ShownTextFields(dialog).size();
        QAbstractButton* pagesFrom = ShownButton(dialog, QStringLiteral("Pages from"));
        const QList<QSpinBox*> range = pagesFrom ? RangeFields(pagesFrom) : QList<QSpinBox*>();
        typed = range.size() == 2;
        if (!typed) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        Click(pagesFrom);
        TypeInto(range[0], QStringLiteral("2"));
        TypeInto(range[1], QStringLiteral("3"));
        QTest::keyClick(range[1], Qt::Key_Return);
    });
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_FALSE(shown.isEmpty());
    for (const char* text : {"Page Set:", "Reverse"})
        EXPECT_FALSE(shown.contains(QString::fromLatin1(text))) << text << " in " << shown.join(u'|').toStdString();
    // The output file's field alone: no field for a list of pages.
    EXPECT_EQ(textFields, 1);
    ASSERT_TRUE(typed) << shown.join(u'|').toStdString();
    EXPECT_EQ(QueuedPages(), (std::vector<QStringList> {Rows(perPage, perPage), Rows(2 * perPage, perPage)}));
    EXPECT_TRUE(m_messages->Messages().empty());
}

// Print Setup chooses the printer and confirms with OK; it offers no
// range, copies or options of a job, and prints nothing.
TEST_F(PrintQueueTest, PrintSetupChoosesThePrinterWithOkAndPrintsNothing)
{
    DocumentWith(5);
    const qsizetype jobs = JobsEver();
    QStringList shown;
    QString okText;
    WhenModalShown([&](QWidget* dialog) {
        shown = ShownTexts(dialog);
        auto* box = dialog->findChild<QDialogButtonBox*>();
        QAbstractButton* ok = box ? box->button(QDialogButtonBox::Ok) : nullptr;
        auto* printers = FieldOf<QComboBox>(dialog, QStringLiteral("&Name:"));
        if (!ok || !printers) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        okText = ok->text();
        printers->setFocus();
        QTest::keyClicks(printers, PrivatePrintServer::kDuplexQueue);
        Click(ok);
    });
    Frame()->OnCommand(ID_FILE_PRINT_SETUP);
    ProcessEvents();
    EXPECT_EQ(QString(okText).remove(u'&'), QStringLiteral("OK"));
    for (const char* text : {"&Print", "&Options >>", "Copies:"})
        EXPECT_FALSE(shown.contains(QString::fromLatin1(text))) << text << " in " << shown.join(u'|').toStdString();
    EXPECT_EQ(QString::fromUtf8(theApp.GetPrinting().GetSelectionName().GetString()), PrivatePrintServer::kDuplexQueue);
    EXPECT_EQ(JobsEver(), jobs);
    EXPECT_FALSE(QFile::exists(QueueOutput()));
    EXPECT_TRUE(m_messages->Messages().empty());
}

// A direct print (the desktop's, the command line's) after a print to a
// file goes to the printer, and the file stays as it was.
TEST_F(PrintQueueTest, ADirectPrintAfterAPrintToFileGoesToTheQueueAndLeavesTheFile)
{
    DocumentWith(3);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("printed.pdf"));
    bool typed = false;
    WhenModalShown([&](QWidget* dialog) {
        auto* printers = FieldOf<QComboBox>(dialog, QStringLiteral("&Name:"));
        auto* output = FieldOf<QLineEdit>(dialog, QStringLiteral("Output &file:"));
        if (printers) {
            printers->setFocus();
            QTest::keyClicks(printers, QStringLiteral("Print to File"));
        }
        typed = output && output->isEnabled();
        if (!typed) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        TypeInto(output, file);
        QTest::keyClick(output, Qt::Key_Return);
    });
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_P));
    ASSERT_TRUE(typed);
    QFile printed(file);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray before = printed.readAll();
    printed.close();
    EXPECT_EQ(PdfPageLines(file), (std::vector<QStringList> {Rows(0, 3)}));
    EXPECT_FALSE(QFile::exists(QueueOutput()));

    Frame()->OnCommand(ID_FILE_PRINT_DIRECT);
    ProcessEvents();
    EXPECT_EQ(QueuedPages(), (std::vector<QStringList> {Rows(0, 3)}));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_EQ(printed.readAll(), before);
    EXPECT_TRUE(m_messages->Messages().empty());
}

}  // namespace
