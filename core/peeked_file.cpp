#include "peeked_file.h"

CPeekedFile::CPeekedFile(CFile& file) : m_file(file)
{
    m_strFileName = file.GetFilePath();
}

bool CPeekedFile::HasBytes()
{
    if (!m_bHeld)
        m_bHeld = m_file.Read(&m_first, 1) == 1;
    return m_bHeld;
}

std::size_t CPeekedFile::Read(void* buffer, std::size_t count)
{
    if (!m_bHeld || count == 0)
        return m_file.Read(buffer, count);
    // The held byte and the rest of the block in one call: later reads stay
    // on the file's block boundaries.
    auto* bytes = static_cast<char*>(buffer);
    bytes[0] = m_first;
    m_bHeld = false;
    return count == 1 ? 1 : 1 + m_file.Read(bytes + 1, count - 1);
}
