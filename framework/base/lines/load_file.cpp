#include "load_file.h"

#include "framework/base/exceptions.h"

namespace spectrel {

LoadFile::LoadFile(CFile& file, const MemoryBudget& budget) : m_file(file), m_budget(budget)
{
    m_strFileName = file.GetFilePath();
}

std::size_t LoadFile::ReadFile(void* buffer, std::size_t count)
{
    const std::size_t n = m_file.Read(buffer, count);
    m_nRead += n;
    if (!m_file.IsRegular() && m_nRead > m_budget.Limit())
        throw CMemoryException();
    return n;
}

bool LoadFile::HasBytes()
{
    if (!m_bHeld)
        m_bHeld = ReadFile(&m_first, 1) == 1;
    return m_bHeld;
}

std::size_t LoadFile::Read(void* buffer, std::size_t count)
{
    if (!m_bHeld || count == 0)
        return ReadFile(buffer, count);
    // The held byte and the rest of the block in one call: later reads stay
    // on the file's block boundaries.
    auto* bytes = static_cast<char*>(buffer);
    bytes[0] = m_first;
    m_bHeld = false;
    return count == 1 ? 1 : 1 + ReadFile(bytes + 1, count - 1);
}

}  // namespace spectrel
