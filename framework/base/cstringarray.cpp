#include "cstringarray.h"

#include "exceptions.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
// Large enough that the per-block overhead vanishes, small enough that the
// unused tail of the last block costs little (untouched pages are not
// resident anyway: the allocator maps blocks of this size lazily).
constexpr std::size_t kBlockBytes = std::size_t{16} << 20;

std::size_t g_allocationLimit = 0;
std::size_t g_allocated = 0;
}  // namespace

CStringArray::~CStringArray()
{
    RemoveAll();
}

void CStringArray::SetAllocationLimitForTesting(std::size_t bytes)
{
    g_allocationLimit = bytes;
}

char* CStringArray::AllocateBlock(std::size_t capacity)
{
    if (g_allocationLimit != 0 && g_allocated + capacity > g_allocationLimit)
        throw CMemoryException();
    auto* bytes = static_cast<char*>(std::malloc(capacity));
    if (!bytes)
        throw CMemoryException();
    g_allocated += capacity;
    return bytes;
}

void CStringArray::FreeBlock(char* bytes, std::size_t capacity)
{
    std::free(bytes);
    g_allocated -= capacity;
}

CStringArray::Block& CStringArray::BlockFor(std::size_t length)
{
    if (!m_blocks.empty()) {
        Block& last = m_blocks.back();
        if (last.capacity - last.used >= length)
            return last;
    }
    // A line longer than a block gets a block of its own size; the offsets
    // of one block must stay within 32 bits.
    if (length > UINT32_MAX)
        throw CMemoryException();
    const std::size_t capacity = std::max(kBlockBytes, length);
    Block block;
    block.bytes = AllocateBlock(capacity);
    block.capacity = capacity;
    block.firstIndex = m_count;
    try {
        m_blocks.push_back(std::move(block));
    } catch (const std::bad_alloc&) {
        FreeBlock(block.bytes, capacity);
        throw CMemoryException();
    }
    return m_blocks.back();
}

CStringArray::Index CStringArray::Add(std::string_view line)
{
    Block& block = BlockFor(line.size());
    try {
        block.ends.push_back(static_cast<std::uint32_t>(block.used + line.size()));
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
    if (!line.empty())
        std::memcpy(block.bytes + block.used, line.data(), line.size());
    block.used += line.size();
    return m_count++;
}

const CStringArray::Block& CStringArray::BlockOf(Index index) const
{
    // The last block whose first index is not above `index`.
    auto it = std::upper_bound(m_blocks.begin(), m_blocks.end(), index,
                               [](Index i, const Block& b) { return i < b.firstIndex; });
    return *(it - 1);
}

std::string_view CStringArray::ViewAt(Index index) const
{
    if (index < 0 || index >= m_count)
        throw CInvalidArgException();
    const Block& block = BlockOf(index);
    const auto k = static_cast<std::size_t>(index - block.firstIndex);
    const std::uint32_t begin = k == 0 ? 0 : block.ends[k - 1];
    return {block.bytes + begin, block.ends[k] - begin};
}

void CStringArray::RemoveAll()
{
    for (Block& block : m_blocks)
        FreeBlock(block.bytes, block.capacity);
    m_blocks.clear();
    m_count = 0;
}

std::size_t CStringArray::AllocatedBytes() const
{
    std::size_t total = m_blocks.capacity() * sizeof(Block);
    for (const Block& block : m_blocks)
        total += block.capacity + block.ends.capacity() * sizeof(std::uint32_t);
    return total;
}
