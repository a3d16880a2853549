// A failure thrown inside a command handler, reached by a key press and by a
// menu item: it shows its one message and goes no further, the open document
// stays as it was, and the next command runs.

#include "support/app_fixture.h"

#include "app/spectrel_doc.h"
#include "framework/base/cstringarray.h"
#include "framework/base/exceptions.h"
#include "framework/base/standard_ids.h"
#include "framework/ui/application/doc_template.h"

#include "../ui/case_name.h"

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// The file dialog fails once, when it is next asked for, from inside the
// Open or Save As handler; later requests go to the hooks below.
class FailingFileDialog : public spectrel::ForwardingUiHooks {
public:
    FailingFileDialog(CWinApp& app, std::function<void()> raise) : ForwardingUiHooks(app), m_raise(std::move(raise)) {}
    bool PromptFileName(CString& fileName, const CFileDialogRequest& request, QWidget* parent) override
    {
        if (auto raise = std::exchange(m_raise, nullptr))
            raise();
        return ForwardingUiHooks::PromptFileName(fileName, request, parent);
    }

private:
    std::function<void()> m_raise;
};

struct FailureCase {
    const char* name;
    std::function<void()> raise;
    std::optional<std::string> message;  // none: no box
};

void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

const FailureCase kFailures[] = {
    {"out of memory from the library", [] { throw std::bad_alloc(); }, "Command failed."},
    {"out of memory of the framework", [] { throw CMemoryException(); }, "Command failed."},
    {"invalid argument", [] { throw CInvalidArgException(); }, "Command failed."},
    {"file failure naming its file", [] { throw CFileException(CFileException::accessDenied, EACCES, "/d/x.asc"); },
     "Access to /d/x.asc was denied."},
    {"file failure naming no file", [] { throw CFileException(CFileException::hardIO, EIO, ""); }, "Command failed."},
    {"already reported", [] { throw CUserException(); }, std::nullopt},
    {"a library failure", [] { throw std::runtime_error("vector too long"); }, "Command failed."},
    {"not a std::exception", [] { throw 7; }, "Command failed."},
};

class CommandFailureTest : public AppTest, public testing::WithParamInterface<FailureCase> {
protected:
    std::string Write(const char* name, const char* bytes) const
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path.toStdString();
    }
    static std::size_t DocumentCount() { return theApp.GetDocTemplates().front()->GetDocuments().size(); }

    // The message boxes shown since the last call.
    std::vector<std::string> TakeMessages()
    {
        std::vector<std::string> texts;
        for (const spectrel::ShownMessage& shown : m_messages->Messages())
            texts.push_back(shown.text.Str());
        m_messages->Clear();
        return texts;
    }

    QTemporaryDir m_dir;
};

TEST_P(CommandFailureTest, IsReportedOnceAndTheProgramGoesOn)
{
    const FailureCase& c = GetParam();
    const std::vector<std::string> expected =
        c.message ? std::vector<std::string> {*c.message} : std::vector<std::string> {};
    const std::string path = Write("kept.asc", "header\n#DATA\n1\n2\n3\n");
    auto* document = dynamic_cast<CSpectrelDoc*>(theApp.OpenDocumentFile(path.c_str()));
    ASSERT_NE(document, nullptr);
    const spectrel::CommandRecorder commands(theApp);

    {
        // Ctrl+O: the application's Open handler.
        const FailingFileDialog failing(theApp, c.raise);
        PressKeys(QKeySequence(Qt::CTRL | Qt::Key_O));
        EXPECT_EQ(TakeMessages(), expected) << "Open by its key";
    }
    {
        // File > Save As: the document's handler, through the menu.
        const FailingFileDialog failing(theApp, c.raise);
        QAction* saveAs = FindAction(OpenPopup("&File"), ID_FILE_SAVE_AS);
        ASSERT_NE(saveAs, nullptr);
        saveAs->trigger();
        ProcessEvents();
        EXPECT_EQ(TakeMessages(), expected) << "Save As from the menu";
    }
    EXPECT_EQ(commands.Commands(),
              (std::vector<spectrel::DeliveredCommand> {{ID_FILE_OPEN, true}, {ID_FILE_SAVE_AS, true}}));

    // The document is as it was, in its window.
    ASSERT_EQ(DocumentCount(), 1u);
    EXPECT_EQ(theApp.GetDocTemplates().front()->GetDocuments().front(), document);
    EXPECT_EQ(Frame()->GetActiveDocument(), document);
    EXPECT_EQ(document->m_dataLines.GetSize(), spectrel::LineCount(3));
    EXPECT_EQ(document->GetPathName(), CString(path.c_str()));
    EXPECT_EQ(document->m_nKeepEvery, 16);

    // The next command runs as ever.
    const std::string next = Write("next.asc", "#DATA\n4\n");
    m_fileDialogs->ChooseFile(next.c_str());
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(DocumentCount(), 2u);
    EXPECT_TRUE(TakeMessages().empty());
    ASSERT_NE(Frame()->GetActiveDocument(), nullptr);
    EXPECT_EQ(Frame()->GetActiveDocument()->GetPathName(), CString(next.c_str()));
}

INSTANTIATE_TEST_SUITE_P(Table, CommandFailureTest, testing::ValuesIn(kFailures), SPECTREL_CASE_NAMES);

}  // namespace
