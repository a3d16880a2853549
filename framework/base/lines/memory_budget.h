#pragma once
// MemoryBudget: the most memory that loading may take, and what the line
// lists drawing on it hold. An endless input (/dev/zero, a FIFO that never
// ends) then fails with CMemoryException, the out-of-memory message, rather
// than taking the machine's memory. The lists of a document's lines, the one
// line still being gathered, and the bytes a load reads from a file without
// a known end are each held within the limit.
//
// The program's budget is MachineMemoryBudget(), half of the machine's
// physical memory, shared by every list of the process. Tests make their
// own smaller one and hand it to what they load; a budget must outlive
// every list, file and archive given it. Safe to use from several threads.

#include <atomic>
#include <cstddef>

namespace spectrel {

class MemoryBudget {
public:
    explicit MemoryBudget(std::size_t limit) : m_limit(limit) {}
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    std::size_t Limit() const { return m_limit; }
    // Takes `bytes` for a block of a list; false, taking nothing, when the
    // lists would then hold more than the limit.
    bool Take(std::size_t bytes);
    // Gives back bytes taken before.
    void Give(std::size_t bytes) { m_taken -= bytes; }
    // Bytes taken and not given back.
    std::size_t Taken() const { return m_taken; }

private:
    const std::size_t m_limit;
    std::atomic<std::size_t> m_taken {0};
};

// Half of the machine's physical memory; lives as long as the process.
MemoryBudget& MachineMemoryBudget();

}  // namespace spectrel
