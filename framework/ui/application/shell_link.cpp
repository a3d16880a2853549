/*
 * Follows a desktop-entry shortcut one step to the local file it names. ResolveShellLink filters
 * by name and size, ReadDesktopEntry picks two keys out of the text, and a failed check gives back
 * the path unchanged, so callers see no error. The target is not resolved again: a shortcut to a
 * shortcut yields the inner one's path.
 */
#include "shell_link.h"

#include <QByteArray>
#include <QFile>
#include <QUrl>

namespace {

// A desktop entry is a small text file; anything larger is not read.
constexpr qint64 kMaxEntrySize = 64 * 1024;

struct DesktopLink {
    QByteArray type;
    QByteArray url;
};

// The Type and URL keys of the [Desktop Entry] group.
DesktopLink ReadDesktopEntry(const QByteArray& text)
{
    DesktopLink link;
    bool inEntry = false;
    for (const QByteArray& rawLine : text.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inEntry || equals < 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        // Keys match exactly, so URL[de] is passed over; of repeated keys the last wins.
        if (key == "Type")
            link.type = value;
        else if (key == "URL")
            link.url = value;
    }
    return link;
}

}  // namespace

CString ResolveShellLink(const CString& path)
{
    if (!path.Str().ends_with(".desktop"))
        return path;
    QFile file(QFile::decodeName(QByteArray(path.GetString())));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxEntrySize)
        return path;
    const DesktopLink link = ReadDesktopEntry(file.readAll());
    const QUrl url = QUrl(QString::fromUtf8(link.url));
    if (link.type != "Link" || !url.isLocalFile())
        return path;
    const QByteArray target = QFile::encodeName(url.toLocalFile());
    return target.isEmpty() ? path : CString(target.constData());
}
