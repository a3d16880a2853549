#include "file_dialog.h"

#include "framework/ui/application/ui_hooks.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

constexpr const char* kOpenTitle = "Open";
constexpr const char* kSaveAsTitle = "Save As";
constexpr const char* kAllFilesFilter = "All Files (*.*)";

QString ToQString(const CString& text)
{
    return QFile::decodeName(QByteArray(text.Str().data(), static_cast<qsizetype>(text.Size())));
}

// A filter as Qt takes it: the text the user sees, then the patterns it
// stands for. "*.*" means every file, as the text promises; on Linux that
// pattern would hide names without a dot, so it stands for "*". The dialog
// hides the appended patterns and shows the text alone.
QString QtNameFilter(const QString& text)
{
    const qsizetype open = text.lastIndexOf(u'(');
    if (open < 0 || !text.endsWith(u')'))
        return text;
    QStringList patterns = text.mid(open + 1, text.size() - open - 2).split(u';', Qt::SkipEmptyParts);
    for (QString& pattern : patterns)
        if (pattern.trimmed() == QStringLiteral("*.*"))
            pattern = QStringLiteral("*");
    return text + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

// The file dialog, which in Save mode refuses a name whose folder does not
// exist: it says so and stays open, so that the user can correct the name.
class CheckedFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override
    {
        const QStringList files = selectedFiles();
        if (acceptMode() == AcceptSave && !files.isEmpty()) {
            const QString folder = QFileInfo(files.front()).absolutePath();
            if (!QDir(folder).exists()) {
                QMessageBox::warning(this, windowTitle(), MissingFolderText(folder));
                return;
            }
        }
        QFileDialog::accept();
    }
};

}  // namespace

QString MissingFolderText(const QString& folder)
{
    return QStringLiteral("%1\nThis folder does not exist.\nCheck the folder name and try again.")
        .arg(QDir::toNativeSeparators(folder));
}

CFileDialogRequest MakeFileDialogRequest(bool open, const CString& filterName, const CString& filterExtension,
                                         const CString& proposedName)
{
    CFileDialogRequest request;
    request.open = open;
    request.title = open ? kOpenTitle : kSaveAsTitle;
    request.filters = {filterName, kAllFilesFilter};
    request.defaultExtension = filterExtension.StartsWith(".") ? filterExtension.Mid(1) : filterExtension;
    if (!open)
        request.proposedName = proposedName;
    return request;
}

void ConfigureFileDialog(QFileDialog& dialog, const CFileDialogRequest& request)
{
    dialog.setWindowTitle(ToQString(request.title));
    QStringList filters;
    for (const CString& filter : request.filters)
        filters << QtNameFilter(ToQString(filter));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.front());
    dialog.setDefaultSuffix(ToQString(request.defaultExtension));
    if (request.open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        // Qt asks before replacing an existing file unless told otherwise.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        dialog.selectFile(ToQString(request.proposedName));
    }
}

bool DoPromptFileName(CString& fileName, const CFileDialogRequest& request, QWidget* parent)
{
    return spectrel::CurrentUiHooks().PromptFileName(fileName, request, parent);
}

bool spectrel::RunFileDialog(CString& fileName, const CFileDialogRequest& request, QWidget* parent)
{
    CheckedFileDialog dialog(parent);
    ConfigureFileDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QByteArray chosen = QFile::encodeName(dialog.selectedFiles().front());
    fileName = CString(chosen.constData(), static_cast<std::size_t>(chosen.size()));
    return true;
}
