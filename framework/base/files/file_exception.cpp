/*
 * Translates system error numbers into the framework's causes, and causes into the text a user
 * reads. Both directions are linear searches through constant tables, each with a fallback for a
 * value that is not listed. Only ENOENT needs more than a table: it is decided by looking at the
 * disk.
 */
#include "framework/base/exceptions.h"

#include "path_utils.h"

#include <array>
#include <cerrno>
#include <sys/stat.h>
#include <utility>

namespace {

// System error number -> cause. ENOENT is decided by the folder (below).
constexpr std::array<std::pair<int, int>, 20> kCauseOfErrno {{
    {ENOTDIR, CFileException::badPath},          {ENAMETOOLONG, CFileException::badPath},
    {EINVAL, CFileException::badPath},           {ELOOP, CFileException::badPath},
    {EMFILE, CFileException::tooManyOpenFiles},  {ENFILE, CFileException::tooManyOpenFiles},
    {EACCES, CFileException::accessDenied},      {EPERM, CFileException::accessDenied},
    {EROFS, CFileException::accessDenied},       {EISDIR, CFileException::accessDenied},
    {EBADF, CFileException::invalidFile},        {ENOSPC, CFileException::diskFull},
    {EDQUOT, CFileException::diskFull},          {EIO, CFileException::hardIO},
    {ETXTBSY, CFileException::sharingViolation}, {EBUSY, CFileException::sharingViolation},
    {ENOLCK, CFileException::lockViolation},     {EDEADLK, CFileException::lockViolation},
    {ESPIPE, CFileException::badSeek},           {EOVERFLOW, CFileException::badSeek},
}};

// Cause -> the user's text; %1 stands for the full path.
constexpr std::array<std::pair<int, const char*>, 15> kTextOfCause {{
    {CFileException::none, "An unknown error occurred while accessing %1."},
    {CFileException::genericException, "An unknown error occurred while accessing %1."},
    {CFileException::fileNotFound, "%1 was not found."},
    {CFileException::badPath, "%1 contains an invalid path."},
    {CFileException::tooManyOpenFiles, "%1 could not be opened because there are too many open files."},
    {CFileException::accessDenied, "Access to %1 was denied."},
    {CFileException::invalidFile, "An invalid file handle was associated with %1."},
    {CFileException::removeCurrentDir, "%1 could not be removed because it is the current directory."},
    {CFileException::directoryFull, "%1 could not be created because the directory is full."},
    {CFileException::badSeek, "Seek failed on %1"},
    {CFileException::hardIO, "A hardware I/O error was reported while accessing %1."},
    {CFileException::sharingViolation, "A sharing violation occurred while accessing %1."},
    {CFileException::lockViolation, "A locking violation occurred while accessing %1."},
    {CFileException::diskFull, "Disk full while accessing %1."},
    {CFileException::endOfFile, "An attempt was made to access %1 past its end."},
}};

// The path is made full first, so a bare name is judged by the current folder. stat follows links,
// so a symbolic link to a folder counts as one. MakeFullPath may throw, and that exception passes
// through OsErrorToCause to its caller.
bool FolderExists(const CString& path)
{
    const CString folder = FolderOf(MakeFullPath(path));
    struct stat info {};
    return ::stat(folder.GetString(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

int CFileException::OsErrorToCause(int osError, const CString& path)
{
    // For "/a/b/c.asc" the folder asked about is "/a/b": if it is there the file is what is
    // missing, otherwise the path is wrong.
    if (osError == ENOENT)
        return FolderExists(path) ? fileNotFound : badPath;
    for (const auto& [error, cause] : kCauseOfErrno)
        if (error == osError)
            return cause;
    // Numbers not in the table end here, for example the ETIMEDOUT of a read that waited too long.
    return genericException;
}

CString CFileException::GetErrorMessage() const
{
    // The first row is the fallback for an m_cause outside the table, so it must keep a general
    // text.
    CString text = kTextOfCause[0].second;
    for (const auto& [cause, message] : kTextOfCause)
        if (cause == m_cause)
            text = message;
    // With diskFull and "/a/x" the result is "Disk full while accessing /a/x."
    text.Replace("%1", m_strFileName.GetString());
    return text;
}
