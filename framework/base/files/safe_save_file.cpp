/*
 * Writes a save to a temporary file in the destination's folder and moves it over the destination
 * at Commit, so that a failure before the move leaves the old file untouched. Targets that must be
 * written in place are the exception: their bytes go out directly. The temporary is unnamed where
 * the system can do that and named otherwise; m_bPending says that a move is still due, and
 * m_strTemporary holds a name that has to be removed on failure. Callers run OpenForSave, Write
 * and Commit in that order; Abort, also run by the destructor, drops an unfinished save.
 */
#include "safe_save_file.h"

#include "broken_pipe_guard.h"
#include "framework/base/exceptions.h"
#include "file_attributes.h"
#include "path_utils.h"
#include "temporary_file_cleanup.h"
#include "temporary_name.h"

#include <array>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace spectrel {

namespace {

// Tries at a free temporary name before giving up.
constexpr int kNameAttempts = 100;

// The errors of an O_TMPFILE open that mean "not on this file system".
constexpr std::array<int, 3> kNoUnnamedFiles {EOPNOTSUPP, EISDIR, EINVAL};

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

bool HasNoUnnamedFiles(int osError)
{
    for (int error : kNoUnnamedFiles)
        if (error == osError)
            return true;
    return false;
}

// An unnamed file is linked by its /proc/self/fd name; without /proc
// mounted only named temporary files work.
bool CanLinkUnnamedFiles()
{
    // Asked once; the answer is kept for the rest of the process.
    static const bool procMounted = ::access("/proc/self/fd", X_OK) == 0;
    return procMounted;
}

CString ProcName(int fd)
{
    return CString("/proc/self/fd/") + CString(std::to_string(fd));
}

}  // namespace

void SyncFolder(FileSystem& files, const CString& folder)
{
    // A new or renamed file is an entry in its folder, which needs its own fsync to outlast a
    // power cut. Errors are ignored, since the file is already in place.
    const int fd = files.Open(folder.GetString(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd >= 0) {
        files.Sync(fd);
        files.Close(fd);
    }
}

SafeSaveFile::~SafeSaveFile()
{
    // The base destructor only closes the descriptor; a named temporary would stay behind in the
    // folder without this.
    Abort();
}

bool SafeSaveFile::OpenForSave(const CString& target, CFileException* error)
{
    Abort();
    CString absolute;
    try {
        m_strFileName = MakeFullPath(target);
        absolute = MakeAbsolutePath(target);
    } catch (const CFileException& e) {
        if (error)
            *error = e;
        return false;
    }
    m_nRead = m_nWritten = 0;
    // Holds for every temporary output; OpenInPlace corrects it for a FIFO or a device.
    m_bRegular = true;

    SaveTarget resolved;
    if (const int osError = ResolveSaveTarget(absolute, resolved, Files()); osError != 0)
        return Fail(error, osError, m_strFileName);
    m_kind = resolved.kind;
    m_strDestination = resolved.path;
    switch (resolved.kind) {
    case SaveTarget::Kind::inPlace: return OpenInPlace(resolved, error);
    case SaveTarget::Kind::newFile:
        return OpenTemporary(0666, error);  // as the umask and the folder's default ACL allow
    case SaveTarget::Kind::existing: break;
    }
    // A rename needs write permission on the folder, not on the file, so without this test a
    // read-only file would be replaced.
    if (IsReadOnly(m_strDestination, resolved.info))
        return Fail(error, EACCES, m_strFileName);
    // With 0600 nobody else can open the new contents before the old file's owner and permissions
    // are copied over.
    if (!OpenTemporary(0600, error))
        return false;
    CopyFileAttributes(m_hFile, m_strDestination, resolved.info);
    return true;
}

bool SafeSaveFile::OpenInPlace(const SaveTarget& target, CFileException* error)
{
    // O_NONBLOCK: a FIFO without a reader fails with ENXIO instead of
    // waiting. A regular file reached through /proc (standard output sent
    // to a file) is emptied first, as the shell's ">" does.
    int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (S_ISREG(target.info.st_mode))
        flags |= O_TRUNC;
    const int fd = Files().Open(target.path.GetString(), flags, 0);
    if (fd < 0)
        return Fail(error, errno, m_strFileName);
    if (!ClearNonBlocking(fd)) {
        const int osError = errno;
        Files().Close(fd);
        return Fail(error, osError, m_strFileName);
    }
    m_hFile = fd;
    m_bRegular = S_ISREG(target.info.st_mode);
    return true;
}

bool SafeSaveFile::OpenTemporary(unsigned mode, CFileException* error)
{
    if (CanLinkUnnamedFiles()) {
        // The file is made in the destination's own folder because neither a link nor a rename can
        // cross file systems.
        const int fd = Files().Open(FolderOf(m_strDestination).GetString(), O_TMPFILE | O_WRONLY | O_CLOEXEC,
                                    static_cast<mode_t>(mode));
        if (fd >= 0) {
            m_hFile = fd;
            m_bPending = true;
            return true;
        }
        // Only "not supported here" leads on to a named file; an error such as ENOSPC is reported
        // at once.
        if (!HasNoUnnamedFiles(errno))
            return Fail(error, errno, m_strFileName);
    }
    return OpenNamedTemporary(mode, error);
}

bool SafeSaveFile::OpenNamedTemporary(unsigned mode, CFileException* error)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const CString name = TemporaryNameFor(m_strDestination);
        const SignalsHeld held;
        // O_EXCL makes a name already taken fail with EEXIST instead of opening that file; another
        // name is then tried, up to kNameAttempts times.
        const int fd =
            Files().Open(name.GetString(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
        if (fd >= 0) {
            RegisterTemporaryFile(name.GetString());
            m_hFile = fd;
            m_strTemporary = name;
            m_bPending = true;
            return true;
        }
        if (errno != EEXIST)
            return Fail(error, errno, m_strFileName);
    }
    return Fail(error, EEXIST, m_strFileName);
}

// Gives the unnamed output a temporary name, to be renamed over the
// destination.
bool SafeSaveFile::NameTemporary()
{
    const CString source = ProcName(m_hFile);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const CString name = TemporaryNameFor(m_strDestination);
        const SignalsHeld held;
        // A link cannot replace an existing file but a rename can, so the output first gets a free
        // name beside the destination.
        if (Files().Link(source.GetString(), name.GetString()) == 0) {
            RegisterTemporaryFile(name.GetString());
            m_strTemporary = name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    // MoveIntoPlace throws from errno, so running out of tries has to leave its reason there.
    errno = EEXIST;
    return false;
}

void SafeSaveFile::MoveIntoPlace()
{
    if (m_strTemporary.IsEmpty() && m_kind == SaveTarget::Kind::newFile) {
        // An unnamed output for a new name: linked there, unless another
        // writer got there first; then it replaces that one's file.
        if (Files().Link(ProcName(m_hFile).GetString(), m_strDestination.GetString()) == 0) {
            m_bPending = false;
            return;
        }
        if (errno != EEXIST)
            ThrowError(errno);
    }
    if (m_strTemporary.IsEmpty() && !NameTemporary())
        ThrowError(errno);
    // rename swaps the file in one step: whoever opens the destination gets the old file or the
    // new one, never a mixture.
    if (Files().Rename(m_strTemporary.GetString(), m_strDestination.GetString()) != 0)
        ThrowError(errno);
    UnregisterTemporaryFile();
    // The temporary name no longer exists; emptying it keeps a later Abort from trying to unlink
    // it.
    m_strTemporary.Empty();
    m_bPending = false;
}

void SafeSaveFile::Write(const void* buffer, std::size_t count)
{
    // Cleared before the write, so that even one that fails halfway counts as unsynced.
    m_bSynced = false;
    if (m_bRegular) {
        CFile::Write(buffer, count);
        return;
    }
    // The guard spans the whole loop in CFile::Write, as any of its partial writes may meet a
    // reader that has gone.
    const BrokenPipeGuard guard;
    CFile::Write(buffer, count);
}

void SafeSaveFile::Sync()
{
    Flush();
    m_bSynced = true;
}

void SafeSaveFile::Commit(FolderSync folder)
{
    try {
        // The bytes go to the disk before the move; otherwise a crash could leave the
        // destination's name on an incomplete file. After Sync with no further Write this step is
        // skipped.
        if (!m_bSynced)
            Flush();
        if (m_bPending)
            MoveIntoPlace();
        // Closing comes last because an unnamed file can be linked only through its open
        // descriptor. If the close itself fails, the move has already happened and Abort leaves
        // the destination alone.
        Close();
    } catch (...) {
        Abort();
        throw;
    }
    // Writing in place changes no folder entry, so there is nothing to sync.
    if (folder == FolderSync::now && m_kind != SaveTarget::Kind::inPlace)
        SyncFolder(Files(), FolderOf(m_strDestination));
}

CString SafeSaveFile::FolderToSync() const
{
    return m_kind == SaveTarget::Kind::inPlace ? CString() : FolderOf(m_strDestination);
}

void SafeSaveFile::Abort()
{
    CFile::Abort();
    if (!m_strTemporary.IsEmpty()) {
        Files().Unlink(m_strTemporary.GetString());
        UnregisterTemporaryFile();
    }
    m_strTemporary.Empty();
    m_bPending = false;
}

}  // namespace spectrel
