/*
 * Checks the file prompt from the request that describes it to the name it hands back. Some tests
 * inspect the request or a dialog configured from it; others run the modal dialog through
 * DoPromptFileName and play the user from zero-delay timers. Those timers must be queued before
 * the call that blocks, because they fire inside the event loop it starts. The last test replaces
 * the dialog with queued answers. Files live in a temporary folder made afresh for each test,
 * while the home folder and the application are shared by the suite.
 */
#include "support/ui_recorders.h"

#include "app/spectrel_app.h"
#include "framework/ui/dialogs/file_dialog.h"

#include "support/app_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <sys/stat.h>

namespace {

const CString kFilter = "Spectrel Files (*.asc)";

class FileDialogTest : public testing::Test {
protected:
    // The dialog keeps its own history in the user's configuration folder:
    // give it a temporary one.
    static void SetUpTestSuite()
    {
        // Static, so the folder outlasts the suite's setup and is still there whenever a dialog
        // reads or writes its settings.
        static QTemporaryDir home;
        // Set before the application exists, so that nothing it starts picks up the real home. One
        // folder serves all four variables; the mode 0700 set below is what XDG_RUNTIME_DIR
        // requires, since a runtime directory must be open to its owner only.
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
            ::setenv(variable, qPrintable(home.path()), 1);
        ::chmod(qPrintable(home.path()), 0700);
        // Made as the other widget tests make it, and never destroyed: one
        // destroyed by static destruction runs after Qt's own exit-time
        // cleanup and leaves its font cache behind.
        EnsureApplication();
    }

    // Runs the real dialog; `user` acts on it once it is open.
    static bool RunDialog(CString& fileName, const CFileDialogRequest& request, std::function<void(QFileDialog&)> user)
    {
        // Queued before the dialog exists: the timer can fire only once the dialog's own event
        // loop runs, and by then the dialog is the active modal widget.
        QTimer::singleShot(0, [user] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return ADD_FAILURE() << "no file dialog";
            user(*dialog);
        });
        // Blocks until the dialog closes, so `user` has to end it by an accept that succeeds or by
        // a reject; otherwise the test hangs here.
        return DoPromptFileName(fileName, request);
    }

    // Types `name` into the dialog's name field and presses OK.
    static void TypeAndAccept(QFileDialog& dialog, const QString& name)
    {
        // The name Qt gives the field in its own widget dialog; a native dialog has no such child.
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
        // QFileDialog makes accept() protected, so it is called by name through the meta-object.
        // The call is direct on this thread: a message box that accept() raises runs its loop
        // inside this line, and callers must queue their answer to it beforehand.
        QMetaObject::invokeMethod(&dialog, "accept");
    }

    // A new fixture object is built for each test, so files made here by one test are never seen
    // by another.
    QTemporaryDir m_dir;
};

TEST_F(FileDialogTest, RequestsCarryTheSettingsOfOpenAndSaveAs)
{
    // A proposed name is passed for Open too, to show that it is dropped: proposedName must come
    // out empty below.
    const CFileDialogRequest open = MakeFileDialogRequest(true, kFilter, ".asc", "ignored.asc");
    EXPECT_TRUE(open.open);
    EXPECT_EQ(open.title, "Open");
    EXPECT_EQ(open.filters, (std::vector<CString> {"Spectrel Files (*.asc)", "All Files (*.*)"}));
    // The extension is given as ".asc" but kept without its dot.
    EXPECT_EQ(open.defaultExtension, "asc");
    EXPECT_TRUE(open.proposedName.IsEmpty());

    const CFileDialogRequest save = MakeFileDialogRequest(false, kFilter, ".asc", "Spectrel1.asc");
    EXPECT_FALSE(save.open);
    EXPECT_EQ(save.title, "Save As");
    EXPECT_EQ(save.filters, open.filters);
    EXPECT_EQ(save.proposedName, "Spectrel1.asc");
}

TEST_F(FileDialogTest, TheDialogIsSetUpAsRequested)
{
    for (const bool open : {true, false}) {
        QFileDialog dialog;
        // The lookups by object name below need Qt's own widgets.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setDirectory(m_dir.path());
        ConfigureFileDialog(dialog, MakeFileDialogRequest(open, kFilter, ".asc", "Spectrel1.asc"));
        EXPECT_EQ(dialog.windowTitle(), open ? "Open" : "Save As");
        // The user sees the texts exactly, the first one chosen.
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        ASSERT_EQ(types->count(), 2);
        EXPECT_EQ(types->itemText(0), "Spectrel Files (*.asc)");
        EXPECT_EQ(types->itemText(1), "All Files (*.*)");
        EXPECT_EQ(types->currentIndex(), 0);
        EXPECT_EQ(dialog.defaultSuffix(), "asc");
        EXPECT_EQ(dialog.acceptMode(), open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.fileMode(), open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        // The option is a negative one: false means that saving over an existing file asks first.
        EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), open ? "" : "Spectrel1.asc");
    }
}

// The names the dialog lists in its current folder, sorted.
QStringList ListedNames(QFileDialog& dialog)
{
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    QStringList names;
    // Without a list view the result is empty, so a waiting caller reports a mismatch instead of
    // crashing.
    if (!list)
        return names;
    const QAbstractItemModel* model = list->model();
    // The file system model is a tree; the rows under the view's root index are the entries of the
    // current folder.
    for (int row = 0; row < model->rowCount(list->rootIndex()); ++row)
        names << model->index(row, 0, list->rootIndex()).data().toString();
    names.sort();
    return names;
}

TEST_F(FileDialogTest, AllFilesListsNamesWithoutADotToo)
{
    for (const char* name : {"film.asc", "film.txt", "film"})
        QFile(m_dir.path() + u'/' + QString::fromLatin1(name)).open(QIODevice::WriteOnly);
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    ConfigureFileDialog(dialog, MakeFileDialogRequest(true, kFilter, ".asc"));
    dialog.setDirectory(m_dir.path());

    // The model reads the folder in the background, so the list is polled until it matches or the
    // deadline passes.
    const QStringList spectra {"film.asc"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return ListedNames(dialog) == spectra; }, kEventDeadlineMs))
        << ListedNames(dialog).join(u',').toStdString();
    // Picks the second filter, "All Files (*.*)". Read as a plain wildcard it would demand a dot
    // and hide "film", which must be listed.
    dialog.selectNameFilter(dialog.nameFilters().at(1));
    const QStringList everything {"film", "film.asc", "film.txt"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return ListedNames(dialog) == everything; }, kEventDeadlineMs))
        << ListedNames(dialog).join(u',').toStdString();
}

TEST_F(FileDialogTest, SaveAsAddsTheExtensionAndAnswersTheFullPath)
{
    // The full path also tells the dialog which folder to start in: "decimated" is typed without
    // one and must come back as decimated.asc in m_dir.
    const QString proposed = m_dir.path() + QStringLiteral("/Spectrel1.asc");
    CString chosen;
    EXPECT_TRUE(RunDialog(chosen, MakeFileDialogRequest(false, kFilter, ".asc", CString(proposed.toStdString())),
                          [](QFileDialog& dialog) { TypeAndAccept(dialog, QStringLiteral("decimated")); }));
    EXPECT_EQ(chosen.Str(), (m_dir.path() + QStringLiteral("/decimated.asc")).toStdString());
}

TEST_F(FileDialogTest, SaveAsAsksBeforeReplacingAndCancelChangesNothing)
{
    const QString existing = m_dir.path() + QStringLiteral("/old.asc");
    QFile(existing).open(QIODevice::WriteOnly);
    bool asked = false;
    CString chosen = "unchanged";
    const bool confirmed =
        RunDialog(chosen, MakeFileDialogRequest(false, kFilter, ".asc", CString(existing.toStdString())),
                  [&asked](QFileDialog& dialog) {
                      // Queued before accept() so that it fires inside the message box's loop.
                      // Answering No only returns to the file dialog, which then has to be
                      // rejected for RunDialog to return.
                      QTimer::singleShot(0, [&asked, &dialog] {
                          auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                          asked = box && box->text().contains(QStringLiteral("already exists"));
                          if (box)
                              box->button(QMessageBox::No)->click();
                          dialog.reject();
                      });
                      QMetaObject::invokeMethod(&dialog, "accept");
                  });
    EXPECT_TRUE(asked);
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(chosen, "unchanged");
}

// Save As refuses a name whose folder does not exist (or is a file): a
// warning names the folder and the dialog stays open.
TEST_F(FileDialogTest, SaveAsRefusesANameInAMissingFolder)
{
    // An ordinary file, used below as if it were a folder.
    QFile(m_dir.path() + QStringLiteral("/plain")).open(QIODevice::WriteOnly);
    struct Refused {
        const char* typed;
        const char* folder;
    };
    const Refused cases[] = {
        {"missing/new", "/missing"},
        {"missing/deeper/new.asc", "/missing/deeper"},
        {"plain/new", "/plain"},
    };
    for (const Refused& refused : cases) {
        SCOPED_TRACE(refused.typed);
        QString warning;
        bool stayedOpen = false;
        CString chosen = "unchanged";
        const bool accepted = RunDialog(
            chosen, MakeFileDialogRequest(false, kFilter, ".asc", CString((m_dir.path() + "/x.asc").toStdString())),
            [&](QFileDialog& dialog) {
                // The typed names are relative, so the current folder decides what they resolve
                // to.
                dialog.setDirectory(m_dir.path());
                QTimer::singleShot(0, [&] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    if (box) {
                        // The text is read before the box is closed, and visibility is noted
                        // before reject() hides the dialog.
                        warning = box->text();
                        box->accept();
                    }
                    stayedOpen = dialog.isVisible();
                    dialog.reject();
                });
                TypeAndAccept(dialog, QString::fromUtf8(refused.typed));
            });
        // If no box appeared, `warning` is still empty and the comparison fails. For
        // "missing/deeper/new.asc" the whole folder is named, not just its first missing part.
        EXPECT_EQ(warning, MissingFolderText(m_dir.path() + QString::fromUtf8(refused.folder)));
        EXPECT_TRUE(stayedOpen);
        EXPECT_FALSE(accepted);
        EXPECT_EQ(chosen, "unchanged");
    }
}

TEST_F(FileDialogTest, OpenTakesOnlyAnExistingFile)
{
    const QString existing = m_dir.path() + QStringLiteral("/data.txt");
    QFile(existing).open(QIODevice::WriteOnly);
    CString chosen;
    // data.txt does not match the *.asc filter in force: the filter limits what is listed, not
    // what may be typed.
    EXPECT_TRUE(RunDialog(chosen, MakeFileDialogRequest(true, kFilter, ".asc"), [&](QFileDialog& dialog) {
        dialog.setDirectory(m_dir.path());
        TypeAndAccept(dialog, QStringLiteral("data.txt"));
    }));
    EXPECT_EQ(chosen.Str(), existing.toStdString());

    // Qt warns that the file does not exist and keeps the dialog open.
    bool warned = false;
    EXPECT_FALSE(RunDialog(chosen, MakeFileDialogRequest(true, kFilter, ".asc"), [&](QFileDialog& dialog) {
        dialog.setDirectory(m_dir.path());
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            warned = box != nullptr;
            if (box)
                box->accept();
            EXPECT_TRUE(dialog.isVisible()) << "a missing file was accepted";
            dialog.reject();
        });
        TypeAndAccept(dialog, QStringLiteral("missing.asc"));
    }));
    EXPECT_TRUE(warned);
    // The failed prompt leaves the name from the first one in place.
    EXPECT_EQ(chosen.Str(), existing.toStdString());
}

TEST_F(FileDialogTest, AnAnswererChoosesOrCancelsAndRecordsEachRequest)
{
    spectrel::FileDialogAnswerer answerer(theApp);
    // Answers are used up in the order they are queued, one per prompt.
    answerer.ChooseFile("/d/chosen.asc");
    answerer.Cancel();

    CString name = "Spectrel1.asc";
    // `name` is both the proposal and the result. The recorded request must still say
    // "Spectrel1.asc" after `name` has been overwritten.
    EXPECT_TRUE(DoPromptFileName(name, MakeFileDialogRequest(false, kFilter, ".asc", name)));
    EXPECT_EQ(name, "/d/chosen.asc");
    EXPECT_FALSE(DoPromptFileName(name, MakeFileDialogRequest(true, kFilter, ".asc")));
    EXPECT_FALSE(DoPromptFileName(name, MakeFileDialogRequest(true, kFilter, ".asc"))) << "no answer left: Cancel";
    EXPECT_EQ(name, "/d/chosen.asc");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Cancelled prompts are recorded too, including the one that found no answer left.
    ASSERT_EQ(answerer.Requests().size(), 3u);
    EXPECT_EQ(answerer.Requests()[0].title, "Save As");
    EXPECT_EQ(answerer.Requests()[0].proposedName, "Spectrel1.asc");
    EXPECT_EQ(answerer.Requests()[0].filters.front(), kFilter);
    EXPECT_EQ(answerer.Requests()[1].title, "Open");
}

}  // namespace
