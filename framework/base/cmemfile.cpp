/*
 * Serves reads from a byte string and appends writes to it, using CFile's fault check and totals.
 */
#include "cmemfile.h"

#include <algorithm>
#include <cstring>

CMemFile::CMemFile(std::string bytes, std::size_t maxRead, CString name)
    : m_bytes(std::move(bytes)), m_maxRead(std::max<std::size_t>(maxRead, 1))
{
    m_strFileName = std::move(name);
}

std::size_t CMemFile::Read(void* buffer, std::size_t count)
{
    CheckFault(false, count);
    // With 10 bytes held, 8 consumed and m_maxRead 4, a request for 5 gets 2.
    const std::size_t n = std::min({count, m_maxRead, m_bytes.size() - m_position});
    std::memcpy(buffer, m_bytes.data() + m_position, n);
    m_position += n;
    m_nRead += n;
    return n;
}

void CMemFile::Write(const void* buffer, std::size_t count)
{
    CheckFault(true, count);
    m_bytes.append(static_cast<const char*>(buffer), count);
    m_nWritten += count;
}
