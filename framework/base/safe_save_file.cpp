/*
 * Carries a save from OpenForSave through the writes to Commit, or to Abort, which the destructor
 * also calls. While m_strOutput holds a name, that file is this save's to remove; an empty name
 * means nothing is pending. m_bTemporary tells whether Commit still has a rename to do.
 */
#include "safe_save_file.h"

#include "exceptions.h"
#include "path_utils.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Fail(CFileException* error, int osError, const CString& path)
{
    if (error)
        *error = CFileException(CFileException::OsErrorToCause(osError, path), osError, path);
    return false;
}

// A file that nobody may write counts as read-only, also for root.
bool IsReadOnly(const CString& path, const struct stat& info)
{
    return (info.st_mode & 0222) == 0 || ::access(path.GetString(), W_OK) != 0;
}

void SyncFolder(const CString& folder)
{
    const int fd = ::open(folder.GetString(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

CSafeSaveFile::~CSafeSaveFile()
{
    Abort();
}

bool CSafeSaveFile::OpenForSave(const CString& target, CFileException* error)
{
    // Drops a save still pending on this object before its names are overwritten.
    Abort();
    try {
        m_strFileName = MakeFullPath(target);
    } catch (const CFileException& e) {
        if (error)
            *error = e;
        return false;
    }
    m_nRead = m_nWritten = 0;

    struct stat info {};
    if (::stat(m_strFileName.GetString(), &info) != 0) {
        if (errno != ENOENT)
            return Fail(error, errno, m_strFileName);
        // A new file, written directly.
        const int fd = ::open(m_strFileName.GetString(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            return Fail(error, errno, m_strFileName);
        m_hFile = fd;
        // O_EXCL made sure that this save created the file, so Abort may unlink it under the
        // target's own name.
        m_strOutput = m_strDestination = m_strFileName;
        m_bTemporary = false;
        return true;
    }
    if (S_ISDIR(info.st_mode))
        return Fail(error, EISDIR, m_strFileName);
    if (IsReadOnly(m_strFileName, info))
        return Fail(error, EACCES, m_strFileName);

    char resolved[PATH_MAX];
    if (!::realpath(m_strFileName.GetString(), resolved))
        return Fail(error, errno, m_strFileName);
    m_strDestination = resolved;
    // For /a/b.asc the pattern is /a/.b.asc.XXXXXX: in the target's own folder, as rename cannot
    // cross file systems. mkostemp replaces the X's in place, so pattern then holds the real name.
    CString pattern = FolderOf(m_strDestination) + "/." + FileNameOf(m_strDestination) + ".XXXXXX";
    const int fd = ::mkostemp(pattern.Str().data(), O_CLOEXEC);
    if (fd < 0)
        return Fail(error, errno, m_strFileName);
    m_hFile = fd;
    m_strOutput = pattern;
    m_bTemporary = true;
    ::fchmod(fd, info.st_mode & 07777);
    if (::geteuid() == 0)
        (void)!::fchown(fd, info.st_uid, info.st_gid);  // keep the owner where we may
    return true;
}

void CSafeSaveFile::Commit()
{
    try {
        Flush();
        Close();
        if (m_bTemporary && ::rename(m_strOutput.GetString(), m_strDestination.GetString()) != 0)
            ThrowError(errno);
    } catch (...) {
        Abort();
        throw;
    }
    // The new name is an entry in the folder, which needs its own fsync to outlast a power cut.
    if (m_bTemporary)
        SyncFolder(FolderOf(m_strDestination));
    // Without this the destructor's Abort would unlink a newly created target after its successful
    // save.
    m_strOutput.Empty();
}

void CSafeSaveFile::Abort()
{
    CFile::Abort();
    if (!m_strOutput.IsEmpty())
        ::unlink(m_strOutput.GetString());
    m_strOutput.Empty();
}
