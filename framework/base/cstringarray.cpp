#include "cstringarray.h"

#include "exceptions.h"
#include "framework/base/lines/memory_budget.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <utility>

namespace {
// Blocks start small, so that a small document costs little, and double up
// to a size large enough that the per-block overhead vanishes and small
// enough that the unused room of the last block costs little (untouched
// pages are not resident: blocks are mapped lazily).
constexpr std::size_t kFirstBlockBytes = std::size_t {64} << 10;
constexpr std::size_t kBlockBytes = std::size_t {16} << 20;
// Large blocks are mapped in whole huge pages, which the system may back
// with huge pages: far fewer page faults while a big file loads.
constexpr std::size_t kHugePage = std::size_t {2} << 20;
constexpr std::size_t kPage = 4096;

std::size_t RoundUp(std::size_t size, std::size_t unit)
{
    return (size + unit - 1) / unit * unit;
}

std::size_t MappedSize(std::size_t capacity)
{
    return RoundUp(capacity, capacity >= kHugePage ? kHugePage : kPage);
}
}  // namespace

CStringArray::CStringArray(CStringArray&& other) noexcept
    : m_pBudget(other.m_pBudget), m_blocks(std::exchange(other.m_blocks, {})),
      m_count(std::exchange(other.m_count, Count(0))), m_lastBlock(std::exchange(other.m_lastBlock, 0))
{
}

CStringArray& CStringArray::operator=(CStringArray&& other) noexcept
{
    if (this != &other) {
        RemoveAll();
        m_pBudget = other.m_pBudget;
        m_blocks = std::exchange(other.m_blocks, {});
        m_count = std::exchange(other.m_count, Count(0));
        m_lastBlock = std::exchange(other.m_lastBlock, 0);
    }
    return *this;
}

CStringArray::~CStringArray()
{
    RemoveAll();
}

char* CStringArray::AllocateBlock(std::size_t capacity)
{
    if (!m_pBudget->Take(capacity))
        throw CMemoryException();
    char* bytes = MapBlock(capacity);
    if (!bytes) {
        m_pBudget->Give(capacity);
        throw CMemoryException();
    }
    return bytes;
}

char* CStringArray::MapBlock(std::size_t capacity)
{
    const std::size_t size = MappedSize(capacity);
    if (size < kHugePage) {
        void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return mapped == MAP_FAILED ? nullptr : static_cast<char*>(mapped);
    }
    // Map one huge page more than needed and trim the ends so that the
    // block starts on a huge-page boundary.
    void* mapped = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = RoundUp(address, kHugePage);
    const std::size_t head = aligned - address;
    if (head != 0)
        ::munmap(mapped, head);
    ::munmap(reinterpret_cast<void*>(aligned + size), kHugePage - head);
    auto* bytes = reinterpret_cast<char*>(aligned);
#if defined(MADV_HUGEPAGE)
    ::madvise(bytes, size, MADV_HUGEPAGE);
#endif
    return bytes;
}

void CStringArray::FreeBlock(char* bytes, std::size_t capacity)
{
    ::munmap(bytes, MappedSize(capacity));
    m_pBudget->Give(capacity);
}

CStringArray::Index CStringArray::AddToNewBlock(std::string_view line)
{
    // A line longer than a block gets a block of its own size; the offsets
    // of one block must stay within 32 bits.
    if (line.size() > UINT32_MAX - 8)
        throw CMemoryException();
    const std::size_t next = m_blocks.empty() ? kFirstBlockBytes : std::min(kBlockBytes, 2 * m_blocks.back().capacity);
    const std::size_t capacity = std::max(next, RoundUp(line.size() + 4, 4));
    Block block;
    block.bytes = AllocateBlock(capacity);
    block.capacity = capacity;
    block.firstIndex = Index::End(m_count);
    try {
        m_blocks.push_back(block);
    } catch (const std::bad_alloc&) {
        FreeBlock(block.bytes, capacity);
        throw CMemoryException();
    }
    m_blocks.back().Append(line);
    return NextIndex();
}

const CStringArray::Block& CStringArray::BlockOf(Index index, std::size_t& lastBlock) const
{
    const auto holds = [this, index](std::size_t block) {
        return m_blocks[block].firstIndex <= index &&
               (block + 1 == m_blocks.size() || index < m_blocks[block + 1].firstIndex);
    };
    if (lastBlock < m_blocks.size() && holds(lastBlock))
        return m_blocks[lastBlock];
    // The last block whose first index is not above `index`.
    auto it = std::upper_bound(m_blocks.begin(), m_blocks.end(), index,
                               [](Index i, const Block& b) { return i < b.firstIndex; });
    lastBlock = static_cast<std::size_t>(it - m_blocks.begin()) - 1;
    return m_blocks[lastBlock];
}

std::string_view CStringArray::ViewAt(Index index, std::size_t& lastBlock) const
{
    if (index < Index(0) || index >= Index::End(m_count))
        throw CInvalidArgException();
    const Block& block = BlockOf(index, lastBlock);
    const auto k = static_cast<std::size_t>((index - block.firstIndex).Get());
    const std::uint32_t begin = k == 0 ? 0 : block.EndOf(k - 1);
    return {block.bytes + begin, block.EndOf(k) - begin};
}

void CStringArray::Append(CStringArray&& other)
{
    try {
        m_blocks.reserve(m_blocks.size() + other.m_blocks.size());
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
    for (Block& block : other.m_blocks) {
        block.firstIndex = Index::End(m_count) + (block.firstIndex - Index(0));
        m_blocks.push_back(block);
    }
    m_count += other.m_count;
    other.m_blocks.clear();
    other.m_count = Count(0);
}

void CStringArray::RemoveAll()
{
    for (Block& block : m_blocks)
        FreeBlock(block.bytes, block.capacity);
    m_blocks.clear();
    m_count = Count(0);
}

std::size_t CStringArray::AllocatedBytes() const
{
    std::size_t total = m_blocks.capacity() * sizeof(Block);
    for (const Block& block : m_blocks)
        total += block.capacity;
    return total;
}
