/*
 * Keeps a count of bytes taken within a fixed limit without a lock, and sizes the process-wide
 * budget on its first use.
 */
#include "memory_budget.h"

#include <unistd.h>

namespace spectrel {

namespace {

std::size_t HalfThePhysicalMemory()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return static_cast<std::size_t>(-1);  // unknown: no budget beyond the allocator's
    return static_cast<std::size_t>(pages) / 2 * static_cast<std::size_t>(pageSize);
}

}  // namespace

bool MemoryBudget::Take(std::size_t bytes)
{
    std::size_t taken = m_taken.load();
    do {
        // Subtracting avoids a sum that could wrap: with a limit of 100 and 70 taken, 30 passes
        // and 31 fails. A failed exchange reloads taken, so the test runs again.
        if (bytes > m_limit || taken > m_limit - bytes)
            return false;
    } while (!m_taken.compare_exchange_weak(taken, taken + bytes));
    return true;
}

MemoryBudget& MachineMemoryBudget()
{
    static MemoryBudget budget(HalfThePhysicalMemory());
    return budget;
}

}  // namespace spectrel
