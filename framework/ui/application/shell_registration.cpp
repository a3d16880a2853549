/*
 * Brings the registration files on disk in line with texts built from the names.
 * WriteShellRegistration completes the names, reads the present mimeapps.list and hands each path
 * with its wanted bytes to WriteIfDifferent. The change flags that come back decide which database
 * tool RunQuietly starts. The path functions only join strings and touch no file.
 */
#include "shell_registration.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace spectrel {

namespace {

// Must agree with the 48x48 folder in DocumentIconPath.
constexpr int kIconSize = 48;

// A relative value counts as unset: XDG_DATA_HOME=data still gives .local/share under the home
// folder.
QString FromEnvironment(const char* variable, const QString& fallbackUnderHome)
{
    const QString value = qEnvironmentVariable(variable);
    return value.startsWith('/') ? value : QDir::homePath() + "/" + fallbackUnderHome;
}

QString BaseName(const ShellRegistrationNames& names)
{
    // sizeof counts the terminating null, so 9 - 1 = 8 characters are cut; the entry name has to
    // end in ".desktop" for this to leave the bare name.
    return QString::fromStdString(DesktopEntryName(names.fileTypeId)).chopped(int(sizeof(".desktop") - 1));
}

// Writes `bytes` to `path` unless it holds them already. False on failure.
bool WriteIfDifferent(const QString& path, const QByteArray& bytes, bool& changed)
{
    // A file that is missing or cannot be opened counts as different and goes on to the write.
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
        return true;
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failure part way
    // leaves the old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    // Set only after the commit; a failed write leaves the flag as the caller passed it.
    changed = true;
    return true;
}

QByteArray PngBytes(const QIcon& icon)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    icon.pixmap(kIconSize, kIconSize).toImage().save(&buffer, "PNG");
    return bytes;
}

void RunQuietly(const char* program, const QString& folder)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return;
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(path, {folder});
    // Blocks the caller until the tool ends, for at most Qt's default of 30 seconds. The tool's
    // outcome does not reach the registration result.
    process.waitForFinished();
}

}  // namespace

RegistrationFolders UserRegistrationFolders()
{
    return {FromEnvironment("XDG_DATA_HOME", ".local/share"), FromEnvironment("XDG_CONFIG_HOME", ".config")};
}

QString MimePackagePath(const RegistrationFolders& folders, const ShellRegistrationNames& names)
{
    return folders.dataHome + "/mime/packages/" + BaseName(names) + ".xml";
}

QString DesktopEntryPath(const RegistrationFolders& folders, const ShellRegistrationNames& names)
{
    return folders.dataHome + "/applications/" + QString::fromStdString(DesktopEntryName(names.fileTypeId));
}

QString DocumentIconPath(const RegistrationFolders& folders, const ShellRegistrationNames& names)
{
    return folders.dataHome + "/icons/hicolor/48x48/mimetypes/" +
           QString::fromStdString(MimeIconName(names.fileTypeId)) + ".png";
}

QString MimeAppsPath(const RegistrationFolders& folders)
{
    return folders.configHome + "/mimeapps.list";
}

RegistrationResult WriteShellRegistration(ShellRegistrationNames names, const QIcon& documentIcon,
                                          const RegistrationFolders& folders)
{
    // `names` is a copy, so the caller's entryPath stays as it was; it is filled in before any
    // text is made from the names.
    names.entryPath = DesktopEntryPath(folders, names).toStdString();
    QFile mimeApps(MimeAppsPath(folders));
    const std::string currentMimeApps = mimeApps.open(QIODevice::ReadOnly) ? mimeApps.readAll().toStdString() : "";
    mimeApps.close();

    RegistrationResult result;
    bool mimeChanged = false;
    bool entryChanged = false;
    bool otherChanged = false;
    // The chain stops at the first false, but flags set by earlier writes stay. If the MIME
    // package is new and the icon then fails, `complete` is false, `changed` is true and
    // update-mime-database still runs. The icon and mimeapps.list share a flag because neither has
    // a tool to run.
    result.complete =
        WriteIfDifferent(MimePackagePath(folders, names), QByteArray::fromStdString(MimePackageXml(names)),
                         mimeChanged) &&
        WriteIfDifferent(DocumentIconPath(folders, names), PngBytes(documentIcon), otherChanged) &&
        WriteIfDifferent(DesktopEntryPath(folders, names), QByteArray::fromStdString(DesktopEntryText(names)),
                         entryChanged) &&
        WriteIfDifferent(MimeAppsPath(folders),
                         QByteArray::fromStdString(MimeAppsWithDefault(currentMimeApps, MimeTypeName(names.fileTypeId),
                                                                       DesktopEntryName(names.fileTypeId))),
                         otherChanged);
    if (mimeChanged)
        RunQuietly("update-mime-database", folders.dataHome + "/mime");
    if (entryChanged)
        RunQuietly("update-desktop-database", folders.dataHome + "/applications");
    result.changed = mimeChanged || entryChanged || otherChanged;
    return result;
}

}  // namespace spectrel
