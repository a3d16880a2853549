/*
 * Answers a memory limit worked out once from the machine's page count, unless a test has set its
 * own.
 */
#include "memory_budget.h"

#include <unistd.h>

namespace {

std::size_t g_budgetForTesting = 0;

std::size_t HalfThePhysicalMemory()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return static_cast<std::size_t>(-1);  // unknown: no budget beyond the allocator's
    // Halved before multiplying, which keeps the product smaller; an odd page count loses half a
    // page.
    return static_cast<std::size_t>(pages) / 2 * static_cast<std::size_t>(pageSize);
}

}  // namespace

std::size_t MemoryBudget()
{
    static const std::size_t budget = HalfThePhysicalMemory();
    return g_budgetForTesting != 0 ? g_budgetForTesting : budget;
}

void SetMemoryBudgetForTesting(std::size_t bytes)
{
    g_budgetForTesting = bytes;
}
