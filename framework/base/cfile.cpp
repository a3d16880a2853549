/*
 * Wraps a POSIX descriptor so that failures carry the system error number and the file's name.
 * Open or Attach sets the descriptor and the name and zeroes the byte totals; Read and Write
 * advance those totals, which CheckFault compares with a process-wide test fault before each
 * transfer. Read, Write, Flush, Close and GetLength report through ThrowError, while Open answers
 * false.
 */
#include "cfile.h"

#include "exceptions.h"
#include "path_utils.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
CFile::Fault g_fault;
bool g_faultSet = false;

int OpenFlagsFor(unsigned flags)
{
    int result = O_CLOEXEC;
    // modeRead is zero and cannot be tested, so it is the fallback; modeReadWrite wins when
    // modeWrite is set too.
    if (flags & CFile::modeReadWrite)
        result |= O_RDWR;
    else if (flags & CFile::modeWrite)
        result |= O_WRONLY;
    else
        result |= O_RDONLY;
    if (flags & CFile::modeCreate) {
        result |= O_CREAT;
        if (!(flags & CFile::modeNoTruncate))
            result |= O_TRUNC;
    }
    return result;
}
}  // namespace

CFile::~CFile()
{
    // A destructor must not throw, so an error from close is lost here; call Close first to learn
    // of it.
    if (IsOpen())
        ::close(m_hFile);
}

void CFile::SetFaultForTesting(const Fault& fault)
{
    g_fault = fault;
    g_faultSet = true;
}

void CFile::ClearFaultForTesting()
{
    g_faultSet = false;
}

void CFile::ThrowError(int osError) const
{
    throw CFileException(CFileException::OsErrorToCause(osError, m_strFileName), osError, m_strFileName);
}

void CFile::CheckFault(bool writing, std::size_t count)
{
    if (!g_faultSet || m_strFileName.Find(g_fault.pathPart.GetString()) < 0)
        return;
    const int error = writing ? g_fault.writeErrno : g_fault.readErrno;
    const std::uint64_t done = writing ? m_nWritten : m_nRead;
    // The whole request counts before any byte moves: with afterBytes 10 and 8 bytes done, a
    // request for 2 passes and one for 3 fails.
    if (error != 0 && done + count > g_fault.afterBytes)
        ThrowError(error);
}

bool CFile::Open(const CString& path, unsigned flags, CFileException* error)
{
    if (IsOpen())
        Abort();
    try {
        m_strFileName = MakeFullPath(path);
    } catch (const CFileException& e) {
        if (error)
            *error = e;
        return false;
    }
    m_nRead = m_nWritten = 0;
    int fd = ::open(m_strFileName.GetString(), OpenFlagsFor(flags), 0666);
    // Saved at once, because fstat and close below may overwrite errno.
    int osError = errno;
    if (fd >= 0) {
        struct stat info {};
        // The system lets a folder be opened for reading, so it has to be detected afterwards.
        if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
            ::close(fd);
            fd = -1;
            osError = EISDIR;
        }
    }
    if (fd < 0) {
        if (error)
            *error = CFileException(CFileException::OsErrorToCause(osError, m_strFileName), osError,
                                    m_strFileName);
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
}

int CFile::Detach()
{
    const int fd = m_hFile;
    m_hFile = hFileNull;
    return fd;
}

std::size_t CFile::Read(void* buffer, std::size_t count)
{
    CheckFault(false, count);
    for (;;) {
        const ssize_t n = ::read(m_hFile, buffer, count);
        if (n >= 0) {
            m_nRead += static_cast<std::uint64_t>(n);
            return static_cast<std::size_t>(n);
        }
        if (errno != EINTR)
            ThrowError(errno);
    }
}

void CFile::Write(const void* buffer, std::size_t count)
{
    CheckFault(true, count);
    const char* bytes = static_cast<const char*>(buffer);
    while (count > 0) {
        const ssize_t n = ::write(m_hFile, bytes, count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowError(errno);
        }
        // A write may be short: if 4 of 10 bytes go out, the next pass starts at byte 4 with 6
        // left. Bytes written before a failure stay counted.
        bytes += n;
        count -= static_cast<std::size_t>(n);
        m_nWritten += static_cast<std::uint64_t>(n);
    }
}

void CFile::Flush()
{
    if (IsOpen() && ::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS)
        ThrowError(errno);
}

void CFile::Close()
{
    if (!IsOpen())
        return;
    const int fd = m_hFile;
    // Cleared before closing, so that after a throw the destructor does not close a number that
    // may already belong to another file.
    m_hFile = hFileNull;
    if (::close(fd) != 0 && errno != EINTR)
        ThrowError(errno);
}

void CFile::Abort()
{
    if (IsOpen())
        ::close(m_hFile);
    m_hFile = hFileNull;
}

std::uint64_t CFile::GetLength() const
{
    struct stat info {};
    if (::fstat(m_hFile, &info) != 0)
        ThrowError(errno);
    return static_cast<std::uint64_t>(info.st_size);
}
