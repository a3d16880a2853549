#pragma once
// The most memory that the lines of one loading file may take: half of the
// machine's physical memory. An endless input (/dev/zero, a FIFO that never
// ends) then fails with CMemoryException, the out-of-memory message, rather
// than taking the machine's memory. The list of a document's lines, the one
// line still being gathered, and the bytes a load reads from a file without
// a known end are each held within it.

#include <cstddef>

std::size_t MemoryBudget();

// Fault seam for tests: a budget of `bytes`; 0 restores the default.
void SetMemoryBudgetForTesting(std::size_t bytes);
