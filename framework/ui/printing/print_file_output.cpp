/*
 * Prints to a file by way of a temporary drawing file, so that the target changes only once the
 * job is complete. Open readies the target and makes the drawing, the job draws into it, and
 * Commit copies it over in blocks. Commit, successful or not, ends in Abort, as does the
 * destructor.
 */
#include "print_file_output.h"

#include "framework/base/exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace spectrel {

namespace {

constexpr qint64 kCopyBlock = 1 << 20;

// Copies `drawing` into `target` and puts it in place; false on any failure.
bool CopyIntoPlace(QFile& drawing, SafeSaveFile& target)
{
    try {
        while (!drawing.atEnd()) {
            const QByteArray block = drawing.read(kCopyBlock);
            // An empty block before the end is a failed read; without this check the loop could
            // spin forever.
            if (block.isEmpty())
                return false;
            target.Write(block.constData(), static_cast<std::size_t>(block.size()));
        }
        target.Commit();
        return true;
    } catch (const CFileException&) {
        return false;
    }
}

}  // namespace

QString NewDrawingFile()
{
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("spectrel-job-XXXXXX.pdf")));
    // The file must outlive this object, since the caller gets only its name.
    file.setAutoRemove(false);
    return file.open() ? file.fileName() : QString();
}

PrintFileOutput::~PrintFileOutput()
{
    Abort();
}

bool PrintFileOutput::Open(const QString& target)
{
    if (!m_target.OpenForSave(CString(QFile::encodeName(target).constData())))
        return false;
    m_strDrawing = NewDrawingFile();
    if (m_strDrawing.isEmpty())
        m_target.Abort();
    return !m_strDrawing.isEmpty();
}

bool PrintFileOutput::Commit()
{
    QFile drawing(m_strDrawing);
    const bool placed = drawing.open(QIODevice::ReadOnly) && CopyIntoPlace(drawing, m_target);
    // Removes the drawing, and a failed output with it.
    Abort();
    return placed;
}

void PrintFileOutput::Abort()
{
    m_target.Abort();
    if (!m_strDrawing.isEmpty())
        QFile::remove(m_strDrawing);
    // Makes a repeated Abort, such as the destructor's after Commit, remove nothing.
    m_strDrawing.clear();
}

}  // namespace spectrel
