#include "cstringarray.h"

#include "exceptions.h"
#include "framework/base/lines/lf_line_scan.h"
#include "framework/base/lines/line_end_scan.h"
#include "framework/base/lines/memory_budget.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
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
// Placed lines passed over one by one rather than by the line scanner,
// whose start costs more than a few lines do.
constexpr std::size_t kLinesOneByOne = 32;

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
      m_mappings(std::exchange(other.m_mappings, {})), m_count(std::exchange(other.m_count, Count(0))),
      m_lastBlock(other.m_lastBlock.exchange(0, std::memory_order_relaxed))
{
}

CStringArray& CStringArray::operator=(CStringArray&& other) noexcept
{
    if (this != &other) {
        RemoveAll();
        m_pBudget = other.m_pBudget;
        m_blocks = std::exchange(other.m_blocks, {});
        m_mappings = std::exchange(other.m_mappings, {});
        m_count = std::exchange(other.m_count, Count(0));
        m_lastBlock.store(other.m_lastBlock.exchange(0, std::memory_order_relaxed), std::memory_order_relaxed);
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
        m_blocks.push_back(std::move(block));
    } catch (const std::bad_alloc&) {
        FreeBlock(block.bytes, capacity);
        throw CMemoryException();
    }
    m_blocks.back().Append(line);
    return NextIndex();
}

std::size_t CStringArray::BlockOf(Index index, std::size_t& lastBlock) const
{
    const auto holds = [this, index](std::size_t block) {
        return m_blocks[block].firstIndex <= index &&
               (block + 1 == m_blocks.size() || index < m_blocks[block + 1].firstIndex);
    };
    if (lastBlock < m_blocks.size() && holds(lastBlock))
        return lastBlock;
    // The last block whose first index is not above `index`.
    auto it = std::upper_bound(m_blocks.begin(), m_blocks.end(), index,
                               [](Index i, const Block& b) { return i < b.firstIndex; });
    lastBlock = static_cast<std::size_t>(it - m_blocks.begin()) - 1;
    return lastBlock;
}

std::string_view CStringArray::ViewAt(Index index) const
{
    // The list's own memory of the last block, shared by every caller: a
    // relaxed atomic, so that threads may read at once.
    std::size_t lastBlock = m_lastBlock.load(std::memory_order_relaxed);
    const std::size_t before = lastBlock;
    const std::string_view line = ViewAt(index, lastBlock);
    if (lastBlock != before)
        m_lastBlock.store(lastBlock, std::memory_order_relaxed);
    return line;
}

std::string_view CStringArray::ViewAt(Index index, std::size_t& lastBlock) const
{
    if (index < Index(0) || index >= Index::End(m_count))
        throw CInvalidArgException();
    const Block& block = m_blocks[BlockOf(index, lastBlock)];
    const auto k = static_cast<std::size_t>((index - block.firstIndex).Get());
    if (block.IsPlaced())
        return PlacedLineAt(PlacedStart(block, k), block.placedEnd);
    return DenseLine(block, k);
}

const char* CStringArray::PlacedLineEnd(const char* p, const char* end)
{
#if defined(__SSE2__)
    // Most lines end within 32 bytes: those in one step, with the slack
    // after the bytes read and ignored.
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const auto marks = [lf, cr](const char* at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr))));
    };
    std::uint32_t mask = marks(p) | marks(p + 16) << 16;
    const auto left = static_cast<std::size_t>(end - p);
    if (left < 32)
        mask &= (std::uint32_t {1} << left) - 1;
    if (mask != 0)
        return p + __builtin_ctz(mask);
    if (left <= 32)
        return end;
    return FindLineEnd(p + 32, end);
#else
    return FindLineEnd(p, end);
#endif
}

std::string_view CStringArray::PlacedLineAt(const char* p, const char* end)
{
    return {p, static_cast<std::size_t>(PlacedLineEnd(p, end) - p)};
}

const char* CStringArray::EntryAfter(const Block& block, const char* lineEnd)
{
    const char* const end = block.placedEnd;
    const std::string_view skipped = block.skipped;
    // Past the line end (LF, CR LF or CR), and past the lines that are no
    // entries: an entry follows, or the caller would not ask.
    for (;;) {
        const char* p = lineEnd + 1;
        if (*lineEnd == '\r' && p != end && *p == '\n')
            ++p;
        if (skipped.empty() || *p != skipped.front() ||
            !std::string_view(p, static_cast<std::size_t>(end - p)).starts_with(skipped))
            return p;
        lineEnd = PlacedLineEnd(p, end);
    }
}

const char* CStringArray::PassLineFeeds(const char* p, std::size_t count)
{
#if defined(__SSE2__)
    // 32 bytes per step; the slack after the bytes covers the last step.
    const __m128i lf = _mm_set1_epi8('\n');
    for (;; p += 32) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        auto marks = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, lf))) |
                     static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, lf))) << 16;
        for (; marks != 0; marks &= marks - 1)
            if (--count == 0)
                return p + __builtin_ctz(marks) + 1;
    }
#else
    for (;; ++p)
        if (*p == '\n' && --count == 0)
            return p + 1;
#endif
}

const char* CStringArray::PassPlaced(const Block& block, const char* p, std::size_t count)
{
    if (block.lfOnly)
        return count == 0 ? p : PassLineFeeds(p, count);
    // A few lines one by one; more by counting their LFs many at a time
    // (none of them holds the first byte of `skipped`, so each is an
    // entry), and the line the count leaves one by one.
    const char* const end = block.placedEnd;
    const std::string_view skipped = block.skipped;
    const char stop = skipped.empty() ? '\r' : skipped.front();
    while (count > 0) {
        if (count > kLinesOneByOne) {
            LineScan scan {count, 0, nullptr, 0};
            const char* next = ScanLfLines(p, end, stop, scan);
            if (next != p) {
                count = scan.skip;
                // The scan ends at a line start, which may be no entry.
                p = EntryAfter(block, next - 1);
                continue;
            }
        }
        // Past the entry at `p` and the lines after it that are none.
        const char* lineEnd = PlacedLineEnd(p, end);
        --count;
        for (;;) {
            p = lineEnd + 1;
            if (*lineEnd == '\r' && p != end && *p == '\n')
                ++p;
            if (*p != stop || skipped.empty() ||
                !std::string_view(p, static_cast<std::size_t>(end - p)).starts_with(skipped))
                break;
            lineEnd = PlacedLineEnd(p, end);
        }
    }
    return p;
}

const char* CStringArray::PlacedStart(const Block& block, std::size_t k)
{
    const char* start = block.bytes + block.groupStarts[GroupOf(block, k)];
    const std::size_t passed = InGroup(block, k);
    return passed == 0 ? start : PassPlaced(block, start, passed);
}

void CStringArray::AlignGroups(PlacedLines& lines, Index first)
{
    const auto count = static_cast<std::size_t>(lines.count.Get());
    const auto misplaced = static_cast<std::size_t>(first.Get()) % kGroupLines;
    if (count == 0 || misplaced == 0 || lines.headLines != 0)
        return;
    const std::size_t head = kGroupLines - misplaced;
    Block view;
    view.bytes = const_cast<char*>(lines.begin);
    view.placedEnd = lines.end;
    view.skipped = lines.skipped;
    view.lfOnly = lines.lfOnly;
    // Each group after the head starts `head` lines into a group as it was.
    std::vector<std::uint32_t>& starts = lines.groupStarts;
    std::size_t kept = 1;
    for (std::size_t g = 0; g < starts.size() && head + g * kGroupLines < count; ++g)
        ++kept;
    starts.resize(std::min(kept, starts.size() + 1));
    for (std::size_t g = starts.size() - 1; g >= 1; --g)
        starts[g] = static_cast<std::uint32_t>(PassPlaced(view, view.bytes + starts[g - 1], head) - view.bytes);
    lines.headLines = std::min(head, count);
}

char* CStringArray::MapBytes(std::size_t size)
{
    try {
        m_mappings.reserve(m_mappings.size() + 1);
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
    char* bytes = AllocateBlock(std::max<std::size_t>(size, 1));
    m_mappings.push_back({bytes, std::max<std::size_t>(size, 1)});
    return bytes;
}

void CStringArray::AppendPlaced(PlacedLines&& lines)
{
    if (lines.count == Count(0))
        return;
    const std::size_t indexBytes = lines.groupStarts.capacity() * sizeof(std::uint32_t);
    if (!m_pBudget->Take(indexBytes))
        throw CMemoryException();
    Block block;
    block.bytes = const_cast<char*>(lines.begin);  // read only: nothing is added to a placed block
    block.count = static_cast<std::size_t>(lines.count.Get());
    block.firstIndex = Index::End(m_count);
    block.placedEnd = lines.end;
    block.skipped = lines.skipped;
    block.groupStarts = std::move(lines.groupStarts);
    block.headLines = lines.headLines;
    block.lfOnly = lines.lfOnly;
    try {
        m_blocks.push_back(std::move(block));
    } catch (const std::bad_alloc&) {
        lines.groupStarts = std::move(block.groupStarts);
        m_pBudget->Give(indexBytes);
        throw CMemoryException();
    }
    m_count += lines.count;
}

void CStringArray::Append(CStringArray&& other)
{
    try {
        m_blocks.reserve(m_blocks.size() + other.m_blocks.size());
        m_mappings.reserve(m_mappings.size() + other.m_mappings.size());
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
    for (Block& block : other.m_blocks) {
        block.firstIndex = Index::End(m_count) + (block.firstIndex - Index(0));
        m_blocks.push_back(std::move(block));
    }
    m_mappings.insert(m_mappings.end(), other.m_mappings.begin(), other.m_mappings.end());
    m_count += other.m_count;
    other.m_blocks.clear();
    other.m_mappings.clear();
    other.m_count = Count(0);
}

void CStringArray::RemoveAll()
{
    for (Block& block : m_blocks) {
        if (block.IsPlaced())
            m_pBudget->Give(block.groupStarts.capacity() * sizeof(std::uint32_t));
        else
            FreeBlock(block.bytes, block.capacity);
    }
    for (const Mapping& mapping : m_mappings)
        FreeBlock(mapping.bytes, mapping.size);
    m_blocks.clear();
    m_mappings.clear();
    m_count = Count(0);
    m_lastBlock.store(0, std::memory_order_relaxed);
}

std::size_t CStringArray::AllocatedBytes() const
{
    std::size_t total = m_blocks.capacity() * sizeof(Block) + m_mappings.capacity() * sizeof(Mapping);
    for (const Block& block : m_blocks)
        total += block.capacity + block.groupStarts.capacity() * sizeof(std::uint32_t);
    for (const Mapping& mapping : m_mappings)
        total += mapping.size;
    return total;
}
