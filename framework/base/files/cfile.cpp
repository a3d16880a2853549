/*
 * Moves bytes through one descriptor and turns system errors into CFileException; Open alone hands
 * the error back with false instead of throwing. Open or Attach supplies the descriptor and notes
 * whether it is a regular file, which decides whether a read timeout has any effect. Read polls
 * when nothing is there yet, and Write loops until all is out. SetReadTimeout belongs after Open,
 * because it also changes the mode of the open descriptor.
 */
#include "cfile.h"

#include "framework/base/exceptions.h"
#include "path_utils.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
int OpenFlagsFor(unsigned flags)
{
    // A FIFO opened for reading without O_NONBLOCK waits for a writer; with
    // it the open returns at once (Open clears the flag again).
    int result = O_CLOEXEC;
    // modeRead is zero and cannot be tested as a bit, so reading is what remains when neither
    // write flag is set.
    if (flags & CFile::modeReadWrite)
        result |= O_RDWR;
    else if (flags & CFile::modeWrite)
        result |= O_WRONLY;
    else
        result |= O_RDONLY | O_NONBLOCK;
    if (flags & CFile::modeCreate) {
        result |= O_CREAT;
        if (!(flags & CFile::modeNoTruncate))
            result |= O_TRUNC;
    }
    return result;
}
}  // namespace

bool CFile::ClearNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

CFile::~CFile()
{
    if (IsOpen())
        Files().Close(m_hFile);
}

void CFile::ThrowError(int osError) const
{
    throw CFileException(CFileException::OsErrorToCause(osError, m_strFileName), osError, m_strFileName);
}

bool CFile::Open(const CString& path, unsigned flags, CFileException* error)
{
    if (IsOpen())
        Abort();
    CString absolute;
    try {
        m_strFileName = MakeFullPath(path);
        absolute = MakeAbsolutePath(path);
    } catch (const CFileException& e) {
        if (error)
            *error = e;
        return false;
    }
    m_nRead = m_nWritten = 0;
    const int openFlags = OpenFlagsFor(flags);
    int fd = Files().Open(absolute.GetString(), openFlags, 0666);
    int osError = errno;
    if (fd >= 0) {
        struct stat info {};
        // The system opens a folder for reading without complaint, so it has to be caught here,
        // after the open.
        if (Files().StatOpen(fd, info) == 0 && S_ISDIR(info.st_mode))
            osError = EISDIR;
        else if ((openFlags & O_NONBLOCK) && !ClearNonBlocking(fd))
            osError = errno;
        else
            osError = 0;
        m_bRegular = S_ISREG(info.st_mode);
        if (osError != 0) {
            // osError was taken before this Close, which may change errno.
            Files().Close(fd);
            fd = -1;
        }
    }
    if (fd < 0) {
        if (error)
            *error = CFileException(CFileException::OsErrorToCause(osError, m_strFileName), osError, m_strFileName);
        return false;
    }
    m_hFile = fd;
    return true;
}

void CFile::Attach(int fd, const CString& name)
{
    if (IsOpen())
        Abort();
    m_hFile = fd;
    m_strFileName = name;
    m_nRead = m_nWritten = 0;
    struct stat info {};
    // When fstat fails the descriptor counts as not regular, so a read timeout will apply to it.
    m_bRegular = Files().StatOpen(fd, info) == 0 && S_ISREG(info.st_mode);
}

int CFile::Detach()
{
    const int fd = m_hFile;
    m_hFile = hFileNull;
    return fd;
}

void CFile::SetReadTimeout(int milliseconds)
{
    m_nReadTimeoutMs = milliseconds;
    // Reads that do not block meet "no writer" as the end at once, and
    // "nothing yet" as EAGAIN, which is then waited for with the timeout.
    if (IsOpen() && !m_bRegular && milliseconds >= 0) {
        const int flags = ::fcntl(m_hFile, F_GETFL);
        if (flags < 0 || ::fcntl(m_hFile, F_SETFL, flags | O_NONBLOCK) != 0)
            ThrowError(errno);
    }
}

void CFile::WaitForInput() const
{
    // Without a timeout a descriptor that is not blocking (an inherited
    // standard input) is waited on here as a blocking one would be.
    pollfd wanted {m_hFile, POLLIN, 0};
    for (;;) {
        // A result above zero also covers a writer that hung up; the next read then meets the end
        // or the error. With a timeout of 10000, ten silent seconds give 0 and the wait fails with
        // ETIMEDOUT.
        const int ready = ::poll(&wanted, 1, m_nReadTimeoutMs);
        if (ready > 0)
            return;
        if (ready == 0)
            ThrowError(ETIMEDOUT);
        if (errno != EINTR)
            ThrowError(errno);
    }
}

std::size_t CFile::Read(void* buffer, std::size_t count)
{
    for (;;) {
        const ssize_t n = Files().Read(m_hFile, buffer, count, m_strFileName);
        if (n >= 0) {
            m_nRead += static_cast<std::uint64_t>(n);
            return static_cast<std::size_t>(n);
        }
        // On a non-blocking descriptor EAGAIN means "nothing yet", unlike 0, which means the end;
        // so it leads to a wait and another try.
        if (errno == EAGAIN)
            WaitForInput();
        else if (errno != EINTR)
            ThrowError(errno);
    }
}

void CFile::Write(const void* buffer, std::size_t count)
{
    const char* bytes = static_cast<const char*>(buffer);
    while (count > 0) {
        const ssize_t n = Files().Write(m_hFile, bytes, count, m_strFileName);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowError(errno);
        }
        // A write may take only part: of 10 bytes with 4 taken, the next round sends the remaining
        // 6 from bytes + 4.
        bytes += n;
        count -= static_cast<std::size_t>(n);
        m_nWritten += static_cast<std::uint64_t>(n);
    }
}

void CFile::Flush()
{
    // fsync answers EINVAL or EROFS for files that cannot be synced, such as a FIFO; that must not
    // fail a save.
    if (IsOpen() && Files().Sync(m_hFile) != 0 && errno != EINVAL && errno != EROFS)
        ThrowError(errno);
}

void CFile::Close()
{
    if (!IsOpen())
        return;
    const int fd = m_hFile;
    // Cleared before the close, so that after a throw the destructor does not close the same
    // number again, which may by then belong to another file. On Linux a close that ends with
    // EINTR has released the descriptor, so it counts as done.
    m_hFile = hFileNull;
    if (Files().Close(fd) != 0 && errno != EINTR)
        ThrowError(errno);
}

void CFile::Abort()
{
    if (IsOpen())
        Files().Close(m_hFile);
    m_hFile = hFileNull;
}

std::uint64_t CFile::GetLength() const
{
    struct stat info {};
    if (Files().StatOpen(m_hFile, info) != 0)
        ThrowError(errno);
    return static_cast<std::uint64_t>(info.st_size);
}
