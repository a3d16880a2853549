#pragma once
// CStringArray: an ordered list of byte strings, built for the one way this
// program uses it: lines are appended once while a file loads and are then
// only read. The bytes of many lines share large blocks, and each line costs
// one 32-bit end offset in its block's index, so a list of 46 million short
// lines takes little more memory than the bytes themselves.

#include "cstring.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

class CStringArray {
public:
    using Index = std::int64_t;

    CStringArray() = default;
    CStringArray(CStringArray&&) noexcept = default;
    CStringArray& operator=(CStringArray&&) noexcept = default;
    ~CStringArray();

    Index GetSize() const { return m_count; }
    Index GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    // Appends a copy of the bytes and answers the new entry's index.
    // Throws CMemoryException when no memory is left; the list is unchanged.
    Index Add(std::string_view line)
    {
        if (!m_blocks.empty()) [[likely]] {
            Block& last = m_blocks.back();
            if (last.capacity - last.used >= line.size() && last.ends.size() < last.ends.capacity()) [[likely]] {
                last.Append(line);
                return m_count++;
            }
        }
        return AddToNewRoom(line);
    }
    Index Add(const CString& line) { return Add(line.View()); }
    Index Add(const char* line) { return Add(std::string_view(line)); }

    // Throws CInvalidArgException for an index outside 0 .. GetSize() - 1.
    CString GetAt(Index index) const { return CString(ViewAt(index)); }
    CString operator[](Index index) const { return GetAt(index); }

    // The entry's bytes, valid while the list lives and is not cleared.
    std::string_view ViewAt(Index index) const;

    void RemoveAll();

    // Bytes the list holds from the allocator (blocks and indexes).
    std::size_t AllocatedBytes() const;

    // Fault seam for tests: every list together may hold at most this many
    // block bytes; 0 lifts the limit. Beyond it Add throws CMemoryException.
    static void SetAllocationLimitForTesting(std::size_t bytes);

private:
    struct Block {
        char* bytes = nullptr;
        std::size_t capacity = 0;
        std::size_t used = 0;
        Index firstIndex = 0;
        std::vector<std::uint32_t> ends;  // end offset of each line in `bytes`

        // The index entry first: if it cannot grow, nothing has changed.
        void Append(std::string_view line)
        {
            ends.push_back(static_cast<std::uint32_t>(used + line.size()));
            if (!line.empty())
                std::memcpy(bytes + used, line.data(), line.size());
            used += line.size();
        }
    };

    Index AddToNewRoom(std::string_view line);
    Block& BlockFor(std::size_t length);
    const Block& BlockOf(Index index) const;
    static char* AllocateBlock(std::size_t capacity);
    static void FreeBlock(char* bytes, std::size_t capacity);

    std::vector<Block> m_blocks;
    Index m_count = 0;
    mutable std::size_t m_lastBlock = 0;  // where the last lookup ended: lines are read in order
};
