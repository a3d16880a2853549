#pragma once
// CStringArray: an ordered list of byte strings, built for the one way this
// program uses it: lines are appended once while a file loads and are then
// only read. The bytes of many lines share large blocks, and each line costs
// one 32-bit end offset in its block's index, so a list of 46 million short
// lines takes little more memory than the bytes themselves. In a block the
// bytes grow from its start and the index from its end, towards each other.

#include "counted_units.h"
#include "cstring.h"
#include "framework/base/lines/memory_budget.h"

#include <cstddef>
#include <cstdint>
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
    std::string_view ViewAt(Index index) const { return ViewAt(index, m_lastBlock); }
    // The same with the caller's own memory of where its last lookup ended:
    // threads that each keep one may read the list at once.
    std::string_view ViewAt(Index index, std::size_t& lastBlock) const;

    void RemoveAll();
    // Empties the list; its blocks are from now on taken from `budget`.
    void Reset(spectrel::MemoryBudget& budget)
    {
        RemoveAll();
        m_pBudget = &budget;
    }

    // Moves the entries of `other` to the end of this list, in their order,
    // without copying their bytes: the blocks change hands. `other` is left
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
    struct Block {
        char* bytes = nullptr;
        std::size_t capacity = 0;  // a multiple of 4
        std::size_t used = 0;      // bytes of lines from the start
        std::size_t count = 0;     // lines, whose end offsets are stored
        Index firstIndex;          // backwards from the block's end

        std::uint32_t* Ends() const { return reinterpret_cast<std::uint32_t*>(bytes + capacity); }
        std::uint32_t EndOf(std::size_t k) const { return Ends()[-1 - static_cast<std::ptrdiff_t>(k)]; }
        bool Fits(std::size_t length) const { return capacity - used - 4 * count >= length + 4; }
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
    Index AddToNewBlock(std::string_view line);
    const Block& BlockOf(Index index, std::size_t& lastBlock) const;
    char* AllocateBlock(std::size_t capacity);
    void FreeBlock(char* bytes, std::size_t capacity);
    // Maps a block of `capacity` bytes; null when the system has none.
    static char* MapBlock(std::size_t capacity);

    spectrel::MemoryBudget* m_pBudget;
    std::vector<Block> m_blocks;
    Count m_count;
    mutable std::size_t m_lastBlock = 0;  // where the last lookup ended: lines are read in order
};
