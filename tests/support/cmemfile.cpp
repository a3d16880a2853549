/*
 * Serves reads from the front of a byte string and appends writes to its end; both pass CheckFault
 * first, so a failing call moves no bytes.
 */
#include "cmemfile.h"

#include <algorithm>
#include <cstring>

// `maxRead` is raised to at least 1, as a Read of 0 bytes would look like the end.
CMemFile::CMemFile(std::string bytes, std::size_t maxRead, CString name)
    : m_bytes(std::move(bytes)), m_maxRead(std::max<std::size_t>(maxRead, 1))
{
    m_strFileName = std::move(name);
}

void CMemFile::FailAfter(std::uint64_t afterBytes, int readErrno, int writeErrno)
{
    m_failAfter = afterBytes;
    m_readErrno = readErrno;
    m_writeErrno = writeErrno;
}

void CMemFile::CheckFault(int error, std::uint64_t done, std::size_t count) const
{
    // Counts the bytes asked for, even if fewer are left to read.
    if (error != 0 && done + count > m_failAfter)
        ThrowError(error);
}

std::size_t CMemFile::Read(void* buffer, std::size_t count)
{
    CheckFault(m_readErrno, m_nRead, count);
    const std::size_t n = std::min({count, m_maxRead, m_bytes.size() - m_position});
    std::memcpy(buffer, m_bytes.data() + m_position, n);
    m_position += n;
    m_nRead += n;
    return n;
}

void CMemFile::Write(const void* buffer, std::size_t count)
{
    CheckFault(m_writeErrno, m_nWritten, count);
    m_bytes.append(static_cast<const char*>(buffer), count);
    m_nWritten += count;
}
