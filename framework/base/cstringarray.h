#pragma once
// CStringArray: an ordered list of byte strings, built for the one way this
// program uses it: lines are appended once while a file loads and are then
// only read. The bytes of many lines share large blocks, and each line costs
// one 32-bit end offset in its block's index, so a list of 46 million short
// lines takes little more memory than the bytes themselves. In a block the
// bytes grow from its start and the index from its end, towards each other.
//
// A big file's load fills the list in bulk instead (AppendPlaced): its bytes
// are read whole into memory of the list's (MapBytes), line ends and all,
// and only every kGroupLines-th line's start is noted; a line is then found
// by passing over the lines before it in its group.
//
// Reading (the sizes, ViewAt, GetAt, ForEachNth) is safe from several
// threads at once while no thread changes the list.

#include "counted_units.h"
#include "cstring.h"
#include "exceptions.h"
#include "framework/base/lines/memory_budget.h"

#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <string_view>
#include <vector>

class CStringArray {
public:
    using Index = spectrel::LineIndex;
    using Count = spectrel::LineCount;

    // Blocks are taken from `budget`, which must outlive the list.
    explicit CStringArray(spectrel::MemoryBudget& budget = spectrel::MachineMemoryBudget()) : m_pBudget(&budget) {}
    // A moved-from list is empty; the target of a move gives its own blocks
    // back first.
    CStringArray(CStringArray&& other) noexcept;
    CStringArray& operator=(CStringArray&& other) noexcept;
    ~CStringArray();

    Count GetSize() const { return m_count; }
    Count GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == Count(0); }

    // Appends a copy of the bytes and answers the new entry's index.
    // Throws CMemoryException when no memory is left; the list is unchanged.
    Index Add(std::string_view line)
    {
        if (!m_blocks.empty() && m_blocks.back().Fits(line.size())) [[likely]] {
            m_blocks.back().Append(line);
            return NextIndex();
        }
        return AddToNewBlock(line);
    }
    Index Add(const CString& line) { return Add(line.View()); }
    Index Add(const char* line) { return Add(std::string_view(line)); }

    // Throws CInvalidArgException for an index outside 0 .. GetSize() - 1.
    CString GetAt(Index index) const { return CString(ViewAt(index)); }
    CString operator[](Index index) const { return GetAt(index); }

    // The entry's bytes, valid while the list lives and is not cleared.
    std::string_view ViewAt(Index index) const;
    // The same with the caller's own memory of where its last lookup ended
    // (start it at 0): a thread that keeps its own does not share the
    // list's, which is faster when several threads read one list at once.
    std::string_view ViewAt(Index index, std::size_t& lastBlock) const;

    // Calls visit(std::string_view line) for the entries first, first +
    // step, ... up to the end, in order (step at least 1): what ViewAt
    // gives for each, without looking each one up.
    template <class Visit>
    void ForEachNth(Index first, Count step, Visit&& visit) const
    {
        ForEachNth(first, Index::End(m_count), step, visit);
    }
    // The same for the entries below `end` alone.
    template <class Visit>
    void ForEachNth(Index first, Index end, Count step, Visit&& visit) const;

    // Placed lines hold one start offset per this many lines.
    static constexpr std::size_t kGroupLines = 8;

    // Lines that lie in place in bytes given by MapBytes, one line after the
    // other by the archive's line rule (LF, CR LF or a lone CR ends a line;
    // the last line may have no end; a lone CR as the very last byte gives
    // no line of its own), except that the lines that begin with `skipped`
    // are no entries. The entry g * kGroupLines starts at begin +
    // groupStarts[g], unless headLines is not 0: the first headLines
    // entries (fewer than kGroupLines) then form a group of their own, at
    // groupStarts[0], and the groups after them hold kGroupLines entries
    // each. [begin, end) holds every entry whole and at most
    // UINT32_MAX bytes, and kLineScanSlack (lf_line_scan.h) readable bytes
    // follow it.
    struct PlacedLines {
        const char* begin = nullptr;
        const char* end = nullptr;
        std::string_view skipped;  // must stay valid while the list lives
        std::vector<std::uint32_t> groupStarts;
        Count count;
        std::size_t headLines = 0;
        // Whether every line from the first entry on ends with LF (or CR
        // LF) and is an entry: lines are then passed over by their LFs alone.
        bool lfOnly = false;
    };

    // Regroups placed lines that are to be the entries from `first` on, so
    // that their groups begin at indexes that are multiples of kGroupLines:
    // a step of such a multiple then finds each line at its group's start.
    // Safe to run on several threads at once for different lines.
    static void AlignGroups(PlacedLines& lines, Index first);

    // Maps `size` bytes for a bulk load to read into; they belong to the
    // list from now on, until it is emptied. Throws CMemoryException when
    // the budget or the system has no room; the list is then unchanged.
    char* MapBytes(std::size_t size);
    // Appends the placed lines as entries, in their order. Throws
    // CMemoryException when no memory is left; the list is then unchanged.
    void AppendPlaced(PlacedLines&& lines);

    void RemoveAll();
    // Empties the list; its blocks are from now on taken from `budget`.
    void Reset(spectrel::MemoryBudget& budget)
    {
        RemoveAll();
        m_pBudget = &budget;
    }

    // Moves the entries of `other` to the end of this list, in their order,
    // without copying their bytes: the blocks and mapped bytes change hands. `other` is left
    // empty. Throws CMemoryException when no memory is left; both lists are
    // then unchanged.
    void Append(CStringArray&& other);

    // The budget the list's blocks are taken from.
    spectrel::MemoryBudget& GetBudget() const { return *m_pBudget; }

    // Bytes the list holds from the allocator (blocks and indexes).
    std::size_t AllocatedBytes() const;

    // The lists of one budget together hold at most its limit in block
    // bytes; beyond it Add throws CMemoryException.

private:
    // A block of added lines, or of placed lines (capacity 0: the bytes are
    // a mapping's, and nothing more fits).
    struct Block {
        char* bytes = nullptr;
        std::size_t capacity = 0;  // a multiple of 4
        std::size_t used = 0;      // bytes of lines from the start
        std::size_t count = 0;     // lines, whose end offsets are stored
        Index firstIndex;          // backwards from the block's end
        // Placed lines only: where the bytes end, which lines are no
        // entries, and the starts of the groups.
        const char* placedEnd = nullptr;
        std::string_view skipped;
        std::vector<std::uint32_t> groupStarts;
        std::size_t headLines = 0;
        bool lfOnly = false;

        bool IsPlaced() const { return placedEnd != nullptr; }
        std::uint32_t* Ends() const { return reinterpret_cast<std::uint32_t*>(bytes + capacity); }
        std::uint32_t EndOf(std::size_t k) const { return Ends()[-1 - static_cast<std::ptrdiff_t>(k)]; }
        bool Fits(std::size_t length) const { return used + 4 * count + length + 4 <= capacity; }
        // The fields are read once, before the copy: the compiler must
        // otherwise assume that the copied bytes may overwrite them.
        void Append(std::string_view line)
        {
            char* const start = bytes;
            const std::size_t end = used + line.size();
            const std::size_t k = count;
            auto* const ends = reinterpret_cast<std::uint32_t*>(start + capacity);
            CopyBytes(start + used, line.data(), line.size());
            ends[-1 - static_cast<std::ptrdiff_t>(k)] = static_cast<std::uint32_t>(end);
            used = end;
            count = k + 1;
        }
    };

    // memcpy, with the short copies of most lines done in place.
    static void CopyBytes(char* to, const char* from, std::size_t count)
    {
        if (count >= 16 && count <= 32) {
            std::memcpy(to, from, 16);
            std::memcpy(to + count - 16, from + count - 16, 16);
        } else if (count >= 8 && count < 16) {
            std::memcpy(to, from, 8);
            std::memcpy(to + count - 8, from + count - 8, 8);
        } else if (count != 0) {
            std::memcpy(to, from, count);
        }
    }

    // The index of the entry just appended, counted in.
    Index NextIndex()
    {
        const Index added = Index::End(m_count);
        ++m_count;
        return added;
    }
    // An added line's bytes.
    static std::string_view DenseLine(const Block& block, std::size_t k)
    {
        const std::uint32_t begin = k == 0 ? 0 : block.EndOf(k - 1);
        return {block.bytes + begin, block.EndOf(k) - begin};
    }
    // Placed lines: where the line that starts at `p` ends, the line
    // itself, the start of the entry after the line that ends at
    // `lineEnd`, the start of the entry `count` entries after the one at
    // `p`, and the entry k of a block.
    static const char* PlacedLineEnd(const char* p, const char* end);
    static std::string_view PlacedLineAt(const char* p, const char* end);
    static const char* EntryAfter(const Block& block, const char* lineEnd);
    static const char* PassPlaced(const Block& block, const char* p, std::size_t count);
    static const char* PassLineFeeds(const char* p, std::size_t count);
    static const char* PlacedStart(const Block& block, std::size_t k);
    // Placed lines that all end with LF (lfOnly): the LFs among the 32
    // bytes from `at` as bits, those from `end` on left out (the slack
    // after the bytes is read); and the entries k, k + step, ... of such a
    // block visited in one pass over its LFs (step below kGroupLines),
    // answering the first k past the block.
    static std::uint32_t LineFeedMarks(const char* at, const char* end);
    template <class Visit>
    static std::size_t ForEachLineFeedLine(const Block& block, std::size_t k, std::size_t limit, std::size_t stride,
                                           Visit& visit);
    // The group of a block's entry k, and its place in that group.
    static std::size_t GroupOf(const Block& block, std::size_t k)
    {
        return k < block.headLines ? 0 : (block.headLines != 0 ? 1 : 0) + (k - block.headLines) / kGroupLines;
    }
    static std::size_t InGroup(const Block& block, std::size_t k)
    {
        return k < block.headLines ? k : (k - block.headLines) % kGroupLines;
    }

    Index AddToNewBlock(std::string_view line);
    std::size_t BlockOf(Index index, std::size_t& lastBlock) const;
    char* AllocateBlock(std::size_t capacity);
    void FreeBlock(char* bytes, std::size_t capacity);
    // Maps a block of `capacity` bytes; null when the system has none.
    static char* MapBlock(std::size_t capacity);

    struct Mapping {
        char* bytes;
        std::size_t size;
    };

    spectrel::MemoryBudget* m_pBudget;
    std::vector<Block> m_blocks;
    std::vector<Mapping> m_mappings;  // the bytes of placed lines
    Count m_count;
    // Where the last lookup ended, as a hint: lines are mostly read in
    // order. Atomic so that readers on several threads may each leave it.
    mutable std::atomic<std::size_t> m_lastBlock = 0;
};

template <class Visit>
void CStringArray::ForEachNth(Index first, Index end, Count step, Visit&& visit) const
{
    if (first < Index(0) || step < Count(1))
        throw CInvalidArgException();
    end = std::min(end, Index::End(m_count));
    if (first >= end)
        return;
    std::size_t hint = 0;
    std::size_t b = BlockOf(first, hint);
    auto k = static_cast<std::size_t>((first - m_blocks[b].firstIndex).Get());
    const auto stride = static_cast<std::size_t>(step.Get());
    while (b < m_blocks.size()) {
        const Block& block = m_blocks[b];
        // The entries of this block to walk: all, or those below `end`.
        // (A step may pass over whole blocks, to one that begins past `end`.)
        const auto before = std::max<Count::Raw>((end - block.firstIndex).Get(), 0);
        const std::size_t limit = std::min(block.count, static_cast<std::size_t>(before));
        if (!block.IsPlaced()) {
            for (; k < limit; k += stride)
                visit(DenseLine(block, k));
        } else if (block.lfOnly && stride < kGroupLines) {
            // Short steps pass over few lines: in one pass over the LFs.
            // Longer ones go from group starts, below.
            k = ForEachLineFeedLine(block, k, limit, stride, visit);
        } else if (k < limit) {
            // From one entry to the next, or from the next one's group
            // start where that passes over fewer lines.
            const char* p = PlacedStart(block, k);
            for (;;) {
                const char* lineEnd = PlacedLineEnd(p, block.placedEnd);
                visit(std::string_view(p, static_cast<std::size_t>(lineEnd - p)));
                const std::size_t next = k + stride;
                if (next >= limit)
                    break;
                const std::size_t passed = InGroup(block, next);
                if (passed == 0)
                    p = block.bytes + block.groupStarts[GroupOf(block, next)];
                else if (GroupOf(block, next) != GroupOf(block, k) && passed < stride)
                    p = PlacedStart(block, next);
                else if (stride == 1)
                    p = EntryAfter(block, lineEnd);
                else
                    p = PassPlaced(block, EntryAfter(block, lineEnd), stride - 1);
                k = next;
            }
            k += stride;
        }
        if (limit < block.count)
            return;
        // On into the next block, by as far as the step goes past this one.
        k -= block.count;
        ++b;
        while (b < m_blocks.size() && k >= m_blocks[b].count) {
            k -= m_blocks[b].count;
            ++b;
        }
    }
}

inline std::uint32_t CStringArray::LineFeedMarks(const char* at, const char* end)
{
    const std::ptrdiff_t left = end - at;
    if (left <= 0)
        return 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16));
    const std::uint32_t marks = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, lf))) |
                                static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, lf))) << 16;
#else
    std::uint32_t marks = 0;
    for (unsigned i = 0; i < 32; ++i)
        marks |= static_cast<std::uint32_t>(at[i] == '\n') << i;
#endif
    return left < 32 ? marks & ((std::uint32_t {1} << left) - 1) : marks;
}

template <class Visit>
std::size_t CStringArray::ForEachLineFeedLine(const Block& block, std::size_t k, std::size_t limit, std::size_t stride,
                                              Visit& visit)
{
    // Every line ends with LF (a CR before it is part of the end), except
    // that the last one may end with the bytes, or with a CR as their last
    // byte. The LFs are counted 32 bytes at a time: `marks` holds those of
    // [chunk, chunk + 32) not yet passed, `p` is where the next line starts.
    const char* const end = block.placedEnd;
    const char* chunk = nullptr;
    const char* p = nullptr;
    std::uint32_t marks = 0;
    for (; k < limit; k += stride) {
        std::size_t pass = stride - 1;
        if (chunk == nullptr) {
            chunk = block.bytes + block.groupStarts[GroupOf(block, k)];
            p = chunk;
            marks = LineFeedMarks(chunk, end);
            pass = InGroup(block, k);
        }
        // Past `pass` LFs, one bit at a time (the machine may have no
        // population count).
        for (; pass != 0; --pass) {
            while (marks == 0) {
                chunk += 32;
                marks = LineFeedMarks(chunk, end);
            }
            p = chunk + std::countr_zero(marks) + 1;
            marks &= marks - 1;
        }
        while (marks == 0 && chunk + 32 < end) {
            chunk += 32;
            marks = LineFeedMarks(chunk, end);
        }
        const char* const lineEnd = marks != 0 ? chunk + std::countr_zero(marks) : end;
        marks &= marks - 1;
        const char* const textEnd = lineEnd != p && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
        visit(std::string_view(p, static_cast<std::size_t>(textEnd - p)));
        p = lineEnd + 1;
    }
    return k;
}
