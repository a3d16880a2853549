/*
 * Stands in front of another file system and asks FaultFor for an error before passing a call on.
 * An error goes back through Fail in the form of a failed system call; 0 lets the call reach
 * `m_next`. Reads and writes are also counted per descriptor from Open to Close, under a lock, so
 * that a fault can wait for a number of bytes.
 */
#include "faulty_file_system.h"

#include <cerrno>
#include <fcntl.h>

namespace spectrel {

FaultyFileSystem::FaultyFileSystem(std::initializer_list<Fault> faults, FileSystem& next)
    : m_next(next), m_faults(faults)
{
}

int FaultyFileSystem::Fail(int error)
{
    errno = error;
    return -1;
}

int FaultyFileSystem::FaultFor(Call call, const CString& path, std::uint64_t done, std::size_t count) const
{
    // The first match in the order of adding wins. With `afterBytes` 100 and 96 bytes done, a read
    // of 4 passes and a read of 5 fails whole rather than being shortened.
    for (const Fault& fault : m_faults)
        if (fault.call == call && path.View().find(fault.pathPart.View()) != std::string_view::npos &&
            done + count > fault.afterBytes)
            return fault.error;
    return 0;
}

int FaultyFileSystem::Open(const char* path, int flags, mode_t mode)
{
    // O_TMPFILE contains the O_DIRECTORY bit, so the whole mask is compared; testing for any
    // common bit would take a plain folder open for an unnamed file.
    const Call call = (flags & O_TMPFILE) == O_TMPFILE ? Call::openUnnamed : Call::open;
    if (const int error = FaultFor(call, CString(path)))
        return Fail(error);
    const int fd = m_next.Open(path, flags, mode);
    if (fd >= 0) {
        const std::lock_guard lock(m_countsLock);
        // The system reuses descriptor numbers, so a new file must not inherit an earlier one's
        // counts.
        m_read[fd] = m_written[fd] = 0;
    }
    return fd;
}

int FaultyFileSystem::Close(int fd)
{
    {
        // Erased before the close: afterwards another thread's Open could be given the same
        // number, and its new counts would be lost.
        const std::lock_guard lock(m_countsLock);
        m_read.erase(fd);
        m_written.erase(fd);
    }
    return m_next.Close(fd);
}

int FaultyFileSystem::CheckTransfer(Call call, std::map<int, std::uint64_t>& counts, int fd, std::size_t count,
                                    const CString& name)
{
    const std::lock_guard lock(m_countsLock);
    return FaultFor(call, name, counts[fd], count);
}

void FaultyFileSystem::Count(std::map<int, std::uint64_t>& counts, int fd, ssize_t done)
{
    // Leaves out a failure's -1, which would become a huge number when cast to unsigned.
    if (done > 0) {
        const std::lock_guard lock(m_countsLock);
        counts[fd] += static_cast<std::uint64_t>(done);
    }
}

ssize_t FaultyFileSystem::Read(int fd, void* buffer, std::size_t count, const CString& name)
{
    if (const int error = CheckTransfer(Call::read, m_read, fd, count, name))
        return Fail(error);
    const ssize_t n = m_next.Read(fd, buffer, count, name);
    Count(m_read, fd, n);
    return n;
}

ssize_t FaultyFileSystem::ReadAt(int fd, void* buffer, std::size_t count, off_t offset, const CString& name)
{
    // Shares the count with Read, so a fault depends on the bytes read so far and not on `offset`.
    if (const int error = CheckTransfer(Call::read, m_read, fd, count, name))
        return Fail(error);
    const ssize_t n = m_next.ReadAt(fd, buffer, count, offset, name);
    Count(m_read, fd, n);
    return n;
}

ssize_t FaultyFileSystem::Write(int fd, const void* buffer, std::size_t count, const CString& name)
{
    if (const int error = CheckTransfer(Call::write, m_written, fd, count, name))
        return Fail(error);
    const ssize_t n = m_next.Write(fd, buffer, count, name);
    Count(m_written, fd, n);
    return n;
}

int FaultyFileSystem::Sync(int fd)
{
    // Descriptors carry no name here: a sync fault applies to every file.
    if (const int error = FaultFor(Call::sync, CString()))
        return Fail(error);
    return m_next.Sync(fd);
}

int FaultyFileSystem::Link(const char* from, const char* to)
{
    // The target is the name matched, not the source; Rename does the same.
    if (const int error = FaultFor(Call::link, CString(to)))
        return Fail(error);
    return m_next.Link(from, to);
}

int FaultyFileSystem::Rename(const char* from, const char* to)
{
    if (const int error = FaultFor(Call::rename, CString(to)))
        return Fail(error);
    return m_next.Rename(from, to);
}

int FaultyFileSystem::Unlink(const char* path)
{
    if (const int error = FaultFor(Call::unlink, CString(path)))
        return Fail(error);
    return m_next.Unlink(path);
}

}  // namespace spectrel
