// The shell's requests to the running program: conversation commands as a
// table, the conversation over the program's own socket (names, limits,
// refusals), and files dropped on the main window.

#include "support/app_fixture.h"
#include "support/fake_print_services.h"

#include "app/spectrel_doc.h"
#include "framework/base/desktop/conversation_folder.h"
#include "framework/base/desktop/conversation_frame.h"
#include "framework/base/standard_ids.h"
#include "framework/ui/application/doc_template.h"
#include "framework/ui/printing/app_printing.h"
#include "shell_client.h"

#include "../ui/case_name.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QMetaObject>
#include <QMimeData>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <string>

namespace {

namespace conv = spectrel::conversation;
using spectrel::shell::Outcome;

// Runs `call` on a thread of its own while this thread's event loop serves
// the program, and answers its result.
template <class Call>
auto BesideTheLoop(Call call)
{
    auto result = std::async(std::launch::async, call);
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ProcessEvents();
    return result.get();
}

// A run started without a file name is not under the user's control (the
// shell's rule); most tests here play a run that is.
class ShellConversationTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        EXPECT_FALSE(theApp.m_bUserControl) << "started without a file name";
        theApp.m_bUserControl = true;
        m_printers.printers = {"fake-queue", "queue"};
        m_installedPrinters = std::make_unique<spectrel::ScopedPrintServices>(theApp.GetPrinting(), m_printers);
    }
    void TearDown() override
    {
        m_installedPrinters.reset();
        AppTest::TearDown();
    }

    std::string Write(const char* name) const
    {
        const std::string path = m_dir.filePath(name).toStdString();
        QFile file(QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#DATA\n1\n2\n");
        return path;
    }
    std::string Missing() const { return m_dir.filePath("missing.asc").toStdString(); }
    static std::size_t DocumentCount() { return theApp.GetDocTemplates().front()->GetDocuments().size(); }
    static std::string SocketPath() { return conv::InstanceSocketPath(conv::CandidateFolders().front(), ::getpid()); }
    static std::string Application() { return theApp.GetShellOpenName().Str(); }

    QTemporaryDir m_dir;
    // Prints go to a fake device: which queue each job was made for.
    FakePrintServices m_printers;
    std::unique_ptr<spectrel::ScopedPrintServices> m_installedPrinters;
};

// One conversation command against the running program.
struct CommandCase {
    const char* name;
    const char* text;  // FILE stands for the file's path
    bool exists;       // whether FILE exists
    bool answer;
    std::size_t documents;  // open afterwards
    bool printed;
    const char* queue = "";  // the queue a print went to
};

const CommandCase kCommands[] = {
    {"open", "[open(\"FILE\")]", true, true, 1, false},
    {"open missing", "[open(\"FILE\")]", false, true, 0, false},
    {"open in upper case", "[OPEN(\"FILE\")]", true, false, 0, false},
    {"open without closing quote", "[open(\"FILE", true, false, 0, false},
    {"print closes what it opened", "[print(\"FILE\")]", true, true, 0, true, "fake-queue"},
    {"print missing", "[print(\"FILE\")]", false, true, 0, false},
    {"printto", "[printto(\"FILE\",\"queue\",\"driver\",\"port\")]", true, true, 0, true, "queue"},
    {"printto short", "[printto(\"FILE\",\"queue\")]", true, false, 0, false},
    {"unknown verb", "[close(\"FILE\")]", true, false, 0, false},
};

class ConversationCommandTest : public ShellConversationTest, public testing::WithParamInterface<CommandCase> {};

TEST_P(ConversationCommandTest, CarriesOutOnlyTheRegisteredForms)
{
    const CommandCase& c = GetParam();
    std::string text = c.text;
    text.replace(text.find("FILE"), 4, c.exists ? Write("given.asc") : Missing());
    const spectrel::CommandRecorder commands {theApp};
    EXPECT_EQ(theApp.OnDDECommand(text.c_str()), c.answer);
    ProcessEvents();
    EXPECT_EQ(DocumentCount(), c.documents);
    const bool printed = !commands.Commands().empty() && commands.Commands().front().nID == ID_FILE_PRINT_DIRECT &&
                         commands.Commands().front().ran;
    EXPECT_EQ(printed, c.printed);
    EXPECT_EQ(m_printers.printerOfDevice.size(), c.printed ? 1u : 0u);
    if (c.printed && !m_printers.printerOfDevice.empty()) {
        EXPECT_EQ(m_printers.printerOfDevice.front(), CString(c.queue));
    }
    EXPECT_EQ(m_messages->Messages().size(), c.exists ? 0u : 1u);
    EXPECT_NE(theApp.GetMainWnd(), nullptr) << "a run under the user's control stays";
}

INSTANTIATE_TEST_SUITE_P(Table, ConversationCommandTest, testing::ValuesIn(kCommands), SPECTREL_CASE_NAMES);

TEST_F(ShellConversationTest, PrintKeepsADocumentThatWasOpen)
{
    const std::string path = Write("open.asc");
    ASSERT_NE(theApp.OpenDocumentFile(path.c_str()), nullptr);
    EXPECT_TRUE(theApp.OnDDECommand(("[print(\"" + path + "\")]").c_str()));
    ProcessEvents();
    EXPECT_EQ(DocumentCount(), 1u);
}

TEST_F(ShellConversationTest, PrintEndsARunStartedForTheShell)
{
    theApp.m_bUserControl = false;
    EXPECT_TRUE(theApp.OnDDECommand(("[print(\"" + Write("given.asc") + "\")]").c_str()));
    ProcessEvents();
    EXPECT_EQ(theApp.GetMainWnd(), nullptr);
}

TEST_F(ShellConversationTest, OpenRestoresAMinimisedMainWindowAndGivesControlBack)
{
    theApp.m_bUserControl = false;
    QWidget* window = Frame()->GetWidget();
    window->showMinimized();
    ProcessEvents();
    EXPECT_TRUE(theApp.OnDDECommand(("[open(\"" + Write("given.asc") + "\")]").c_str()));
    ProcessEvents();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(theApp.m_bUserControl);
}

TEST_F(ShellConversationTest, NothingIsCarriedOutWhileAModalWindowIsUp)
{
    EXPECT_TRUE(theApp.MayCarryOutShellCommand());
    QDialog dialog(Frame()->GetWidget());
    dialog.setModal(true);
    dialog.show();
    ProcessEvents();
    EXPECT_FALSE(theApp.MayCarryOutShellCommand());
    // Acknowledged all the same, then dropped.
    const std::string path = Write("given.asc");
    EXPECT_EQ(BesideTheLoop(
                  [&] { return spectrel::shell::Converse(SocketPath(), Application(), "[open(\"" + path + "\")]"); }),
              Outcome::Done);
    EXPECT_EQ(DocumentCount(), 0u);
    dialog.close();
    ProcessEvents();
    EXPECT_TRUE(theApp.MayCarryOutShellCommand());
}

// The conversation over the program's socket.
struct ConversationCase {
    const char* name;
    const char* application;  // APP stands for the program's own name
    std::size_t padding;      // blanks after the open text
    Outcome outcome;
    std::size_t documents;
};

const ConversationCase kConversations[] = {
    {"own name opens", "APP", 0, Outcome::Done, 1},
    {"name in other case", "UPPER", 0, Outcome::Done, 1},
    {"another name is not answered", "notepad", 0, Outcome::NoAnswer, 0},
    {"empty name is not answered", "", 0, Outcome::NoAnswer, 0},
    {"519 characters carried out", "APP", 519, Outcome::Done, 1},
    {"520 characters dropped unacknowledged", "APP", 520, Outcome::NotAccepted, 0},
};

class ConversationTest : public ShellConversationTest, public testing::WithParamInterface<ConversationCase> {};

TEST_P(ConversationTest, AnswersAsTheNamesAndLimitsSay)
{
    const ConversationCase& c = GetParam();
    std::string application = c.application;
    if (application == "APP")
        application = Application();
    if (application == "UPPER")
        for (char& ch : application = Application())
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    std::string text = "[open(\"" + Write("given.asc") + "\")]";
    // Padding brings the text to the given length: the tail is not examined.
    if (c.padding)
        text.resize(c.padding, ' ');
    EXPECT_EQ(BesideTheLoop([&] { return spectrel::shell::Converse(SocketPath(), application, text); }), c.outcome);
    EXPECT_EQ(DocumentCount(), c.documents);
}

INSTANTIATE_TEST_SUITE_P(Table, ConversationTest, testing::ValuesIn(kConversations), SPECTREL_CASE_NAMES);

// A connection of the test's own to the program, message by message; an
// answer is awaited until kEventDeadlineMs.
class RawConnection {
public:
    RawConnection() : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const std::string path = conv::InstanceSocketPath(conv::CandidateFolders().front(), ::getpid());
        std::strcpy(address.sun_path, path.c_str());
        if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        timeval timeout {kEventDeadlineMs / 1000, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    ~RawConnection()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    void SendBytes(const std::string& bytes) { (void)::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    void Send(conv::Kind kind, const std::string& body) { SendBytes(conv::EncodeFrame(kind, body)); }
    // Whether the next message that comes is of `kind`.
    bool Receives(conv::Kind kind)
    {
        conv::Message message;
        for (;;) {
            if (m_reader.Next(message) == conv::FrameReader::Status::Ready)
                return message.kind == kind;
            char buffer[512];
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return false;
            m_reader.Append(buffer, static_cast<std::size_t>(n));
        }
    }
    // Whether the program closes the connection without a word.
    bool ClosedUnanswered()
    {
        char answer[16];
        return ::recv(m_fd, answer, sizeof answer, 0) == 0;
    }

private:
    int m_fd;
    conv::FrameReader m_reader;
};

// A raw connection that sends `bytes` and answers whether the server then
// closed it without a word.
bool ClosedAfter(const std::string& bytes)
{
    RawConnection connection;
    if (!connection.IsOpen())
        return false;
    connection.SendBytes(bytes);
    return connection.ClosedUnanswered();
}

// Every message box is recorded by the hooks below it and then stays up, a
// modal window over the main window whose events are handled in a loop of
// its own, until the test closes it. (The loop is not QDialog::exec: an
// earlier test's exit of the program leaves Qt's quit flag set, and exec
// would return at once.)
class HeldMessageBox : public spectrel::ForwardingUiHooks {
public:
    using ForwardingUiHooks::ForwardingUiHooks;
    int ShowMessage(const CString& caption, const CString& text) override
    {
        const int answer = ForwardingUiHooks::ShowMessage(caption, text);
        QDialog box(theApp.GetMainWnd()->GetWidget());
        box.setModal(true);
        box.show();
        m_box = &box;
        m_shown.set_value();
        while (box.isVisible())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        m_box = nullptr;
        return answer;
    }
    // Ready once a box has come up.
    std::future<void> Shown() { return m_shown.get_future(); }
    // Closes the open box; called from any thread.
    void Close()
    {
        QMetaObject::invokeMethod(&m_closer, [this] {
            if (m_box)
                m_box->reject();
        });
    }

private:
    QObject m_closer;  // lives on the program's thread
    QDialog* m_box = nullptr;
    std::promise<void> m_shown;
};

// An open that fails shows its message box; an execute that comes on the
// same connection meanwhile is acknowledged under the box and ignored, and
// the terminate is answered once the failed open has ended.
TEST_F(ShellConversationTest, AnExecuteOnTheSameConnectionUnderAMessageBoxIsAcknowledgedAndIgnored)
{
    const std::string given = Write("given.asc");
    HeldMessageBox box(theApp);
    std::future<void> shown = box.Shown();
    struct Answers {
        bool initiated = false;
        bool firstAcknowledged = false;
        bool boxShown = false;
        bool secondAcknowledgedUnderTheBox = false;
        bool terminated = false;
    };
    const Answers answers = BesideTheLoop([&] {
        Answers got;
        RawConnection connection;
        connection.Send(conv::Kind::Initiate, conv::InitiateBody(Application(), conv::kTopic));
        got.initiated = connection.Receives(conv::Kind::Ack);
        connection.Send(conv::Kind::Execute, "[open(\"" + Missing() + "\")]");
        got.firstAcknowledged = connection.Receives(conv::Kind::Ack);
        got.boxShown = shown.wait_for(std::chrono::milliseconds(kEventDeadlineMs)) == std::future_status::ready;
        connection.Send(conv::Kind::Execute, "[open(\"" + given + "\")]");
        got.secondAcknowledgedUnderTheBox = connection.Receives(conv::Kind::Ack);
        connection.Send(conv::Kind::Terminate, "");
        box.Close();
        got.terminated = connection.Receives(conv::Kind::Terminate);
        return got;
    });
    EXPECT_TRUE(answers.initiated);
    EXPECT_TRUE(answers.firstAcknowledged);
    EXPECT_TRUE(answers.boxShown);
    EXPECT_TRUE(answers.secondAcknowledgedUnderTheBox);
    EXPECT_TRUE(answers.terminated);
    EXPECT_EQ(DocumentCount(), 0u) << "the execute under the box was carried out";
    ASSERT_EQ(m_messages->Messages().size(), 1u);
    EXPECT_EQ(m_messages->Messages().front().text, CString((Missing() + " was not found.").c_str()));

    // Once the box has gone, the next execute is carried out.
    EXPECT_EQ(BesideTheLoop(
                  [&] { return spectrel::shell::Converse(SocketPath(), Application(), "[open(\"" + given + "\")]"); }),
              Outcome::Done);
    EXPECT_EQ(DocumentCount(), 1u);
}

TEST_F(ShellConversationTest, BadFramesCloseTheConnection)
{
    const std::string initiate = conv::EncodeFrame(conv::Kind::Initiate, conv::InitiateBody(Application(), "system"));
    const std::string oversized = initiate.substr(0, 0) + std::string("\x00\x00\x20\x00", 4) + std::string(8192, 'E');
    EXPECT_TRUE(BesideTheLoop([&] { return ClosedAfter(oversized); })) << "a frame over the limit";
    EXPECT_TRUE(BesideTheLoop([&] {
        return ClosedAfter(conv::EncodeFrame(conv::Kind::Execute, "[open(\"" + Write("given.asc") + "\")]"));
    })) << "an execute before the initiate";
    EXPECT_TRUE(BesideTheLoop([&] { return ClosedAfter(conv::EncodeFrame(conv::Kind::Initiate, Application())); }))
        << "an initiate without a topic";
    EXPECT_EQ(DocumentCount(), 0u);
    // The server still serves.
    EXPECT_EQ(BesideTheLoop([&] { return spectrel::shell::Converse(SocketPath(), Application(), "[open(\"x\")]"); }),
              Outcome::Done);
}

TEST_F(ShellConversationTest, TheSocketIsPrivate)
{
    struct stat info {};
    ASSERT_EQ(::lstat(conv::CandidateFolders().front().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// A peer that hangs up right after its execute, without waiting for the
// answer, still has the command carried out: what it sent is read before
// the connection goes.
TEST_F(ShellConversationTest, AnExecuteIsCarriedOutWhenThePeerHangsUpAtOnce)
{
    const std::string given = Write("given.asc");
    const bool initiated = BesideTheLoop([&] {
        RawConnection connection;
        connection.Send(conv::Kind::Initiate, conv::InitiateBody(Application(), conv::kTopic));
        const bool answered = connection.Receives(conv::Kind::Ack);
        connection.Send(conv::Kind::Execute, "[open(\"" + given + "\")]");
        return answered;
    });
    EXPECT_TRUE(initiated);
    EXPECT_TRUE(QTest::qWaitFor([] { return DocumentCount() == 1; }, kEventDeadlineMs));
}

TEST_F(ShellConversationTest, DroppedFilesOpenInOrderAndAFailureLeavesTheRest)
{
    const std::string first = Write("first.asc");
    const std::string third = Write("third.asc");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(first)),
                  QUrl::fromLocalFile(QString::fromStdString(Missing())),
                  QUrl::fromLocalFile(QString::fromStdString(third))});
    QWidget* window = Frame()->GetWidget();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    EXPECT_TRUE(drop.isAccepted());
    ProcessEvents();

    EXPECT_EQ(DocumentCount(), 2u);
    ASSERT_EQ(m_messages->Messages().size(), 1u);
    EXPECT_EQ(m_messages->Messages().front().text, CString((Missing() + " was not found.").c_str()));
    ASSERT_NE(Frame()->GetActiveDocument(), nullptr);
    EXPECT_EQ(Frame()->GetActiveDocument()->GetPathName(), third.c_str());
}

TEST_F(ShellConversationTest, ADragWithoutLocalFilesIsRefused)
{
    QMimeData data;
    data.setText("not a file");
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Frame()->GetWidget(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

}  // namespace
