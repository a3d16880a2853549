// Start-up and exit of the running program: the profile read at start and
// written at exit across runs, the recent-documents policy, and a file named
// on the command line.

#include "support/app_fixture.h"
#include "../ui/case_name.h"

#include "framework/base/document.h"
#include "framework/ui/commands/cmd_ui.h"
#include "framework/ui/models/command_line_info.h"
#include "framework/ui/models/recent_file_list.h"
#include "framework/ui/frames/wnd.h"
#include "support/fake_print_services.h"
#include "support/ui_recorders.h"
#include "framework/ui/printing/app_printing.h"
#include "framework/base/standard_ids.h"
#include "res/resource_ids.h"

#include "app/main_frame.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Counts how often a main window is shown, from before it exists.
class MainWindowShowCounter : public QObject {
public:
    // Filtering on the application object sees the events of windows that do not exist yet, so a
    // counter made before Start misses no show during start-up.
    MainWindowShowCounter() { qApp->installEventFilter(this); }
    ~MainWindowShowCounter() override { qApp->removeEventFilter(this); }
    int Count() const { return m_count; }

protected:
    // Dialogs and plain child widgets also get Show events; the cast leaves them out, so only a
    // QMainWindow raises the count.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMainWindow*>(watched))
            ++m_count;
        // Returning false passes the event on to its receiver, so counting does not change how the
        // window behaves.
        return false;
    }

private:
    int m_count = 0;
};

// Each test is a series of program runs sharing one HOME and XDG folders.
class AppStartTest : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        ASSERT_TRUE(m_home.isValid());
        // IniPath and the policy test build their paths from this folder, so it has to match the
        // config folder that UseUserFolders sets up under the same home.
        m_config = m_home.path() + "/config";
        UseUserFolders(m_home.path());
    }
    void TearDown() override
    {
        // An ASSERT that fails returns from the test body early, and some tests leave their last
        // run open on purpose. The flag ends such a run here without calling ExitInstance twice
        // for one that End has already closed.
        if (m_running)
            End();
        // theApp outlives each fixture, so the command line and the policy flag are put back or
        // the next test would inherit them.
        theApp.SetCommandLine({});
        theApp.m_bNoRecentDocsHistory = false;
    }

    // A run as the entry point starts it: the policy, then InitInstance.
    bool Start(std::vector<CString> arguments = {})
    {
        // The program name takes the first place, as in argv, so tests pass only what follows it:
        // {"/p", "-dde"} becomes {"spectrel", "/p", "-dde"}.
        arguments.insert(arguments.begin(), "spectrel");
        theApp.SetCommandLine(std::move(arguments));
        theApp.LoadSysPolicies();
        // Set before InitInstance, because a start that returns false still needs its ExitInstance
        // from End or TearDown.
        m_running = true;
        return theApp.InitInstance();
    }
    void End()
    {
        theApp.ExitInstance();
        // Events left over from the exit are handled here, so they cannot reach into the next run
        // of the same test.
        ProcessEvents();
        m_running = false;
    }

    // Returns the full path under the home folder. The temporary stream closes at the end of its
    // statement, so the file is complete on return. Folders in the name must already exist, since
    // a stream does not create them.
    std::string Write(const std::string& name, const std::string& bytes = "#DATA\n1\n") const
    {
        const std::string path = (m_home.path() + "/" + QString::fromStdString(name)).toStdString();
        std::ofstream(path) << bytes;
        return path;
    }
    QString IniPath() const { return m_config + "/Local AppWizard-Generated Applications/Spectrel.ini"; }
    // A missing key gives an invalid QVariant, which reads as an empty string.
    QVariant Stored(const QString& key) const { return QSettings(IniPath(), QSettings::IniFormat).value(key); }
    // Tests compare the whole list of keys, so a key left over by mistake fails them just as a
    // missing one does.
    QStringList StoredKeys(const QString& group) const
    {
        QSettings settings(IniPath(), QSettings::IniFormat);
        settings.beginGroup(group);
        return settings.childKeys();
    }
    void Store(const QString& key, const QVariant& value) const
    {
        // The local QSettings writes its changes when it is destroyed, so the value is in the file
        // before the next Start reads it.
        QSettings settings(IniPath(), QSettings::IniFormat);
        settings.setValue(key, value);
    }
    static std::vector<std::string> RecentList()
    {
        std::vector<std::string> places;
        // Without a list the result has no elements, whereas an unused list gives one empty string
        // for each of its places.
        if (const CRecentFileList* list = theApp.GetRecentFileList())
            for (int i = 0; i < list->GetSize(); ++i)
                places.push_back((*list)[i].Str());
        return places;
    }

    // Declared first and so destroyed last: the folder is removed only after the other members are
    // gone.
    QTemporaryDir m_home;
    QString m_config;
    // Lives as long as the fixture, so a check for no messages at the end of a test covers all of
    // its runs.
    spectrel::MessageBoxRecorder m_messages {theApp};
    bool m_running = false;
};

TEST_F(AppStartTest, TheProfileIsWrittenAtExitAndReadAtTheNextStart)
{
    const std::string first = Write("first.asc");
    const std::string second = Write("second.asc");
    ASSERT_TRUE(Start());
    // With no profile yet, the list has eight places and each is empty.
    EXPECT_EQ(RecentList(), std::vector<std::string>(8));
    ASSERT_NE(theApp.OpenDocumentFile(first.c_str()), nullptr);
    ASSERT_NE(theApp.OpenDocumentFile(second.c_str()), nullptr);
    // Nothing is written before the exit.
    EXPECT_FALSE(QFile::exists(IniPath()));
    End();

    EXPECT_EQ(StoredKeys("Recent File List"), QStringList({"File1", "File2"}));
    // The file opened last takes the first place, so second.asc is File1 and first.asc moves down
    // to File2.
    EXPECT_EQ(Stored("Recent File List/File1").toString().toStdString(), second);
    EXPECT_EQ(Stored("Recent File List/File2").toString().toStdString(), first);
    // Preview pages never chosen: not stored.
    EXPECT_TRUE(StoredKeys("Settings").isEmpty());

    ASSERT_TRUE(Start());
    std::vector<std::string> expected(8);
    expected[0] = second;
    expected[1] = first;
    EXPECT_EQ(RecentList(), expected);
    EXPECT_EQ(theApp.GetNumPreviewPages(), 0u);
    // A count that has been set is stored at exit, unlike the untouched 0 of the first run.
    theApp.SetNumPreviewPages(2);
    End();
    EXPECT_EQ(Stored("Settings/PreviewPages").toString(), "2");

    ASSERT_TRUE(Start());
    EXPECT_EQ(theApp.GetNumPreviewPages(), 2u);
    // The third run opened no file, so the list must have come through the second run's exit and
    // this start unchanged.
    EXPECT_EQ(RecentList(), expected);
    End();
    EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_F(AppStartTest, TheRecentSectionIsRewrittenWhole)
{
    Store("Recent File List/File3", "/data/third.asc");
    // The list has eight places, so a ninth entry is never loaded. It is there to show what the
    // rewrite does with a key the list does not know.
    Store("Recent File List/File9", "/data/not-a-place.asc");
    ASSERT_TRUE(Start());
    std::vector<std::string> expected(8);
    // Places keep their numbers: File3 lands at index 2 and the gaps before it stay empty. It is
    // written back as File3, not moved up to File1.
    expected[2] = "/data/third.asc";
    EXPECT_EQ(RecentList(), expected);
    End();
    // The section was deleted and each non-empty place written again.
    EXPECT_EQ(StoredKeys("Recent File List"), QStringList({"File3"}));
}

TEST_F(AppStartTest, ThePolicyValueTurnsTheRecentListOffForTheRun)
{
    const QString policy = m_config + "/Policies/Explorer.ini";
    QDir().mkpath(m_config + "/Policies");
    // The temporary QSettings saves at the end of the statement, so the policy is on disk before
    // Start loads it.
    QSettings(policy, QSettings::IniFormat).setValue("NoRecentDocsHistory", 1);
    Store("Recent File List/File1", "/data/kept.asc");
    const std::string opened = Write("opened.asc");

    ASSERT_TRUE(Start());
    // The policy leaves no list object at all, which is different from an empty list; opening a
    // document has to work without one.
    EXPECT_EQ(theApp.GetRecentFileList(), nullptr);
    ASSERT_NE(theApp.OpenDocumentFile(opened.c_str()), nullptr);
    // The "Recent File" item stays disabled.
    EXPECT_FALSE(AfxIsCommandEnabled(dynamic_cast<CMainFrame*>(theApp.GetMainWnd()), ID_FILE_MRU_FILE1));
    End();
    // With no list, exit neither clears nor rewrites the section: the old entry survives and
    // opened.asc is not added.
    EXPECT_EQ(Stored("Recent File List/File1").toString(), "/data/kept.asc");
    EXPECT_EQ(StoredKeys("Recent File List"), QStringList({"File1"}));

    // Read once per run: with the value 0 the list is back.
    QSettings(policy, QSettings::IniFormat).setValue("NoRecentDocsHistory", 0);
    ASSERT_TRUE(Start());
    ASSERT_NE(theApp.GetRecentFileList(), nullptr);
    EXPECT_EQ(RecentList().front(), "/data/kept.asc");
}

TEST_F(AppStartTest, AFileThatCannotBeOpenedEndsTheRunWithoutShowingTheMainWindow)
{
    Store("Recent File List/File1", "/data/kept.asc");
    // Serves as a marker. An untouched profile would still hold File9 at the end, so its absence
    // shows that exit rewrote the section.
    Store("Recent File List/File9", "/data/not-a-place.asc");
    const std::string missing = (m_home.path() + "/missing.asc").toStdString();
    MainWindowShowCounter shown;
    EXPECT_FALSE(Start({missing.c_str()}));

    // The main window object exists even though the start failed; only showing it was skipped.
    ASSERT_NE(theApp.GetMainWnd(), nullptr);
    EXPECT_FALSE(theApp.GetMainWnd()->GetWidget()->isVisible());
    EXPECT_EQ(shown.Count(), 0);
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages().front().caption, "Spectrel");
    EXPECT_EQ(m_messages.Messages().front().text, CString((missing + " was not found.").c_str()));
    // The run still saves the profile at its end.
    End();
    EXPECT_EQ(StoredKeys("Recent File List"), QStringList({"File1"}));
}

TEST_F(AppStartTest, AFileOnTheCommandLineOpensBeforeTheMainWindowShows)
{
    const std::string path = Write("given.asc");
    MainWindowShowCounter shown;
    // An unknown switch is ignored; an absolute path that starts with "/" is
    // a name, not a switch.
    ASSERT_TRUE(Start({"-unknown", path.c_str(), "second-name.asc"}));
    EXPECT_TRUE(theApp.GetMainWnd()->GetWidget()->isVisible());
    EXPECT_EQ(shown.Count(), 1);
    auto* frame = dynamic_cast<CMainFrame*>(theApp.GetMainWnd());
    ASSERT_NE(frame->GetActiveDocument(), nullptr);
    EXPECT_EQ(frame->GetActiveDocument()->GetPathName(), path.c_str());
    EXPECT_EQ(RecentList().front(), path);
    EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_F(AppStartTest, WithoutAFileNameNoDocumentIsMade)
{
    // Both switches act only together with a file name, so this is an ordinary start with a
    // visible, empty window.
    ASSERT_TRUE(Start({"/p", "-dde"}));
    EXPECT_TRUE(theApp.GetMainWnd()->GetWidget()->isVisible());
    EXPECT_EQ(dynamic_cast<CMainFrame*>(theApp.GetMainWnd())->GetActiveDocument(), nullptr);
}

// The shell requests of a command line that names a file.
TEST_F(AppStartTest, RegisterEndsTheRunWithoutShowingAWindowOrSavingTheProfile)
{
    const std::string path = Write("given.asc");
    MainWindowShowCounter shown;
    EXPECT_FALSE(Start({"/Register", path.c_str()}));
    // InitInstance returns false here as it does after a failed open; the exit status of 0 marks
    // this as a request that was carried out.
    EXPECT_EQ(theApp.GetEarlyExitStatus(), 0);
    // Gives the exit something it could save, so the absent profile shows that saving was skipped
    // and not merely that there was nothing to store.
    theApp.AddToRecentFileList(path.c_str());
    End();
    EXPECT_EQ(shown.Count(), 0);
    EXPECT_FALSE(QFile::exists(IniPath()));
    EXPECT_TRUE(QFile::exists(m_home.path() + "/data/applications/spectrel-document.desktop"));
    EXPECT_TRUE(m_messages.Messages().empty());
}

// Unregister removes the profile and its company folder, and says so unless
// run embedded; a removal that fails is reported as such.
struct UnregisterCase {
    const char* name;
    std::vector<CString> switches;
    bool blockRemoval;  // the profile's path is a folder that cannot go
    const char* message;
    int exitStatus;
};

// The parameter comes in through WithParamInterface because AppStartTest already derives from
// testing::Test, and TestWithParam would bring in a second copy of that base.
class UnregisterTest : public AppStartTest, public testing::WithParamInterface<UnregisterCase> {};

TEST_P(UnregisterTest, RemovesTheProfile)
{
    const UnregisterCase& c = GetParam();
    if (c.blockRemoval) {
        // A folder takes the place of the INI file, and the file inside keeps it from being
        // removed as an empty folder. It must be made first, because Write creates no folders.
        QDir().mkpath(IniPath());
        Write("config/Local AppWizard-Generated Applications/Spectrel.ini/inside");
    } else {
        Store("Recent File List/File1", "/data/kept.asc");
    }
    std::vector<CString> arguments = c.switches;
    arguments.push_back(Write("given.asc").c_str());
    MainWindowShowCounter shown;
    EXPECT_FALSE(Start(arguments));
    EXPECT_EQ(theApp.GetEarlyExitStatus(), c.exitStatus);
    End();
    EXPECT_EQ(shown.Count(), 0);
    // Checked after End, so this also shows that the exit did not write a removed profile back.
    EXPECT_EQ(QFileInfo::exists(IniPath()), c.blockRemoval);
    EXPECT_EQ(QFileInfo::exists(m_config + "/Local AppWizard-Generated Applications"), c.blockRemoval);
    if (*c.message) {
        ASSERT_EQ(m_messages.Messages().size(), 1u);
        EXPECT_EQ(m_messages.Messages().front().caption, "Spectrel");
        EXPECT_EQ(m_messages.Messages().front().text, c.message);
    } else {
        EXPECT_TRUE(m_messages.Messages().empty());
    }
    // The desktop registration stays.
    EXPECT_TRUE(QFile::exists(m_home.path() + "/data/applications/spectrel-document.desktop"));
}

// The rows also vary the spelling: a slash or a dash starts a switch, and upper or lower case
// makes no difference.
const UnregisterCase kUnregisterCases[] = {
    {"Unregister",
     {"/Unregister"},
     false,
     "System registry entries have been removed and the INI file (if any) was deleted.",
     0},
    {"UnregserverEmbedded", {"-unregserver", "/Embedding"}, false, "", 0},
    {"RemovalFails", {"/UNREGISTER"}, true, "Not all of the system registry entries (or INI file) were removed.", 1},
};

INSTANTIATE_TEST_SUITE_P(Requests, UnregisterTest, testing::ValuesIn(kUnregisterCases), SPECTREL_CASE_NAMES);

TEST_F(AppStartTest, ASwitchWithoutAFileNameDoesNothing)
{
    Store("Recent File List/File1", "/data/kept.asc");
    // Each pass is a complete run on the same profile. The stored entry must survive every one, so
    // "/Unregister" without a name removes nothing.
    for (const char* request : {"/Unregister", "/p", "/Register"}) {
        ASSERT_TRUE(Start({request})) << request;
        EXPECT_TRUE(theApp.GetMainWnd()->GetWidget()->isVisible()) << request;
        End();
        EXPECT_EQ(Stored("Recent File List/File1").toString(), "/data/kept.asc") << request;
    }
    EXPECT_TRUE(m_messages.Messages().empty());
}

// A print request opens the file hidden, sends the direct-print command with
// the request in place, and ends the run without ever showing the window;
// its exit status is 0 only when the queue took the job.
enum class PrintFault {
    None,
    QueueRefuses,       // the queue does not take the finished job
    JobDoesNotStart,    // the job cannot be started
    NoPrinterCancelled  // no printer at all, and the Print dialog is cancelled
};

// The last three fields have defaults, so a row for a successful print can stop after the printer.
struct PrintCase {
    const char* name;
    std::vector<CString> arguments;  // "FILE" stands for the file
    bool fileExists;
    const char* printer;  // the queue the job is made for ("": no job)
    PrintFault fault = PrintFault::None;
    int exitStatus = 0;
    const char* message = "";  // the one message the run shows ("": none, or the open's)
};

class PrintRequestTest : public AppStartTest, public testing::WithParamInterface<PrintCase> {};

TEST_P(PrintRequestTest, SendsTheDirectPrintCommandHidden)
{
    const PrintCase& c = GetParam();
    const std::string path = c.fileExists ? Write("given.asc") : (m_home.path() + "/missing.asc").toStdString();
    std::vector<CString> arguments;
    // The real path is known only once the temporary folder exists, so the table holds a
    // placeholder: {"/p", "FILE"} becomes "/p" and the path of given.asc.
    for (const CString& argument : c.arguments)
        arguments.push_back(argument == "FILE" ? CString(path.c_str()) : argument);
    MainWindowShowCounter shown;
    // Made before Start, because the print command is sent while InitInstance is still running.
    const spectrel::CommandRecorder commands {theApp};
    FakePrintServices printers;
    printers.printers = {"fake-queue", "queue"};
    printers.handOverSucceeds = c.fault != PrintFault::QueueRefuses;
    printers.startSucceeds = c.fault != PrintFault::JobDoesNotStart;
    // An empty queue list and an empty default leave only the Print dialog to supply a printer,
    // and its false return stands for Cancel.
    if (c.fault == PrintFault::NoPrinterCancelled) {
        printers.printers.clear();
        printers.defaultPrinter = "";
        printers.printDialog = [](QPrinter&, CString&) { return false; };
    }
    // The run's end takes the application's printing with it, so the fake
    // goes first.
    std::optional<spectrel::ScopedPrintServices> installed;
    // If an assertion returns early, the optional is destroyed on leaving the body, which is still
    // before TearDown ends the run.
    installed.emplace(theApp.GetPrinting(), printers);
    EXPECT_FALSE(Start(arguments));
    EXPECT_EQ(shown.Count(), 0);
    // The emptiness test guards front(). A missing file fails at the open, so the print command is
    // not expected then.
    const bool sent = !commands.Commands().empty() && commands.Commands().front().nID == ID_FILE_PRINT_DIRECT;
    EXPECT_EQ(sent, c.fileExists);
    if (sent) {
        EXPECT_TRUE(commands.Commands().front().ran);
    }
    // Compared as a list, so a second device for the same request would fail too. When the job
    // does not start, the device has already been made, and that row still names its queue.
    EXPECT_EQ(printers.printerOfDevice, *c.printer ? std::vector<CString> {c.printer} : std::vector<CString> {});
    EXPECT_EQ(printers.printDialogs, c.fault == PrintFault::NoPrinterCancelled ? 1 : 0)
        << "a shell print shows a dialog only when there is no printer";
    EXPECT_EQ(theApp.GetShellRequest(), nullptr) << "cleared after the print";
    EXPECT_EQ(theApp.GetEarlyExitStatus(), c.exitStatus);
    // A missing file has an empty message in its row, yet the failed open reports once, so one
    // message is expected without checking its text. A refused job shows none and is seen only in
    // the exit status.
    const bool message = *c.message || !c.fileExists;
    ASSERT_EQ(m_messages.Messages().size(), message ? 1u : 0u);
    if (*c.message) {
        EXPECT_EQ(m_messages.Messages().front().text, c.message);
    }
    installed.reset();
    End();
}

constexpr const char* kCannotStart = "Could not start print job.";

// "/p" works on either side of the name and prints to the default queue, while "/pt" takes the
// printer from the argument after the file: "queue" is in the fake's list, "no-such-queue" is not,
// so no device is made for it.
const PrintCase kPrintCases[] = {
    {"PrintAfterName", {"FILE", "/p"}, true, "fake-queue"},
    {"PrintBeforeName", {"-p", "FILE"}, true, "fake-queue"},
    {"PrintTo", {"/pt", "FILE", "queue", "driver", "port"}, true, "queue"},
    {"MissingFile", {"/p", "FILE"}, false, "", PrintFault::None, 1},
    {"QueueRefusesTheJob", {"/p", "FILE"}, true, "fake-queue", PrintFault::QueueRefuses, 1},
    {"PrintToAQueueThatRefuses", {"/pt", "FILE", "queue", "d", "p"}, true, "queue", PrintFault::QueueRefuses, 1},
    {"JobDoesNotStart", {"/p", "FILE"}, true, "fake-queue", PrintFault::JobDoesNotStart, 1, kCannotStart},
    {"PrintToAnUnknownPrinter",
     {"/pt", "FILE", "no-such-queue", "d", "p"},
     true,
     "",
     PrintFault::None,
     1,
     kCannotStart},
    {"NoPrinterAndThePrintDialogCancelled", {"/p", "FILE"}, true, "", PrintFault::NoPrinterCancelled, 1},
};

INSTANTIATE_TEST_SUITE_P(Requests, PrintRequestTest, testing::ValuesIn(kPrintCases), SPECTREL_CASE_NAMES);

TEST_F(AppStartTest, DdeWithAFileNameWaitsHiddenForTheFirstOpen)
{
    const std::string path = Write("given.asc");
    MainWindowShowCounter shown;
    // Unlike a print request, this start succeeds: the run goes on with its window hidden until an
    // open command arrives.
    ASSERT_TRUE(Start({"/dde", path.c_str()}));
    EXPECT_EQ(shown.Count(), 0);
    auto* frame = dynamic_cast<CMainFrame*>(theApp.GetMainWnd());
    EXPECT_EQ(frame->GetActiveDocument(), nullptr) << "the file name is not opened";
    EXPECT_FALSE(theApp.m_bUserControl);

    // The path is put in quotes inside a bracketed open command. This one call opens the document,
    // shows the window and sets m_bUserControl.
    EXPECT_TRUE(theApp.OnDDECommand(("[open(\"" + path + "\")]").c_str()));
    EXPECT_TRUE(frame->GetWidget()->isVisible());
    ASSERT_NE(frame->GetActiveDocument(), nullptr);
    EXPECT_EQ(frame->GetActiveDocument()->GetPathName(), path.c_str());
    EXPECT_TRUE(theApp.m_bUserControl);
}

std::string ReadAll(const std::string& path)
{
    std::ostringstream bytes;
    // Binary mode keeps any CR in the text, which the line-end check of the sample test depends
    // on. A file that cannot be read gives an empty string.
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

// Every `n`-th line after the "#DATA" line of `text`, each with an LF.
std::string EveryNthDataLine(const std::string& text, int n)
{
    // The 6 is the length of "#DATA\n", so reading begins on the line after it. The text must
    // contain that line, ended by a plain LF.
    std::istringstream lines(text.substr(text.find("#DATA\n") + 6));
    std::string line;
    std::string kept;
    for (int i = 0; std::getline(lines, line); ++i)
        if (i % n == 0)
            kept += line + "\n";
    return kept;
}

// The README's walk-through: the sample opened from the command line,
// "Keep every" set to 4, Save As, and the saved file first in the recent
// list at the next start.
TEST_F(AppStartTest, TheSampleSavedWithEveryFourthLineIsRecentAfterARestart)
{
    const std::string sample = SPECTREL_EXAMPLES_DIR "/sample.asc";
    const std::string saved = (m_home.path() + "/sample-4.asc").toStdString();
    ASSERT_TRUE(Start({sample.c_str()}));
    auto* frame = dynamic_cast<CMainFrame*>(theApp.GetMainWnd());
    ASSERT_NE(frame->GetActiveDocument(), nullptr);

    bool typed = false;
    // OnCommand does not return while the modal dialog is open, so the answer is queued beforehand
    // and runs inside the dialog's own event loop.
    QTimer::singleShot(0, qApp, [&typed] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto* edit = dialog->findChild<QLineEdit*>();
        // The field may already hold a number; selecting it makes the typed 4 replace it, not
        // extend it.
        edit->selectAll();
        QTest::keyClicks(edit, "4");
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == "OK" && button->isEnabled()) {
                button->click();
                typed = true;
            }
        // If OK was missing, disabled or did not close the dialog, it is dismissed here. Otherwise
        // OnCommand would never return and the test would hang.
        if (dialog->isVisible())
            dialog->reject();
    });
    frame->OnCommand(ID_FILE_PREFERENCES);
    // Stays false when no dialog appeared or OK could not be clicked, so the test stops before
    // saving with the wrong setting.
    ASSERT_TRUE(typed);

    spectrel::FileDialogAnswerer fileDialogs(theApp);
    fileDialogs.ChooseFile(saved.c_str());
    frame->OnCommand(ID_FILE_SAVE_AS);
    End();

    const std::string written = ReadAll(saved);
    // The saved file holds the kept data lines alone, without the "#DATA" line or anything above
    // it.
    EXPECT_EQ(written, EveryNthDataLine(ReadAll(sample), 4));
    EXPECT_EQ(written.find('\r'), std::string::npos);
    // Each kept line ends in one LF, so 934 is the number of lines saved. Keeping every fourth
    // from the first on, that fits a sample of 3733 to 3736 data lines.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 934);

    ASSERT_TRUE(Start());
    // Save As put the new name in front of the sample, which had entered the list when the command
    // line opened it.
    EXPECT_EQ(RecentList().front(), saved);
    EXPECT_EQ(RecentList()[1], sample);
    End();
    EXPECT_TRUE(m_messages.Messages().empty());
}

}  // namespace
