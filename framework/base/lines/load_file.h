#pragma once
// LoadFile: an open file as a document's load reads it.
//  - Whether the file has any bytes at all is learnt by reading its first
//    byte ahead: neither the size nor the type tells (/proc files report a
//    size of 0 and have bytes; a FIFO has no size). Read hands it out first.
//  - A file without a known end (FIFO, device, /proc) may give at most
//    the budget's limit in bytes; beyond that Read throws CMemoryException, so that
//    an endless input such as /dev/zero ends even where the load holds
//    nothing of it (lines before the marker).

#include "framework/base/files/cfile.h"
#include "memory_budget.h"

namespace spectrel {

class LoadFile : public CFile {
public:
    // `file` must be open and outlive this, and `budget` too; failures name
    // the file's path.
    explicit LoadFile(CFile& file, const MemoryBudget& budget = MachineMemoryBudget());
    // The budget is held by reference: never one that ends with the call.
    LoadFile(CFile& file, const MemoryBudget&& budget) = delete;

    // Reads the first byte; false when the file has none.
    bool HasBytes();

    std::size_t Read(void* buffer, std::size_t count) override;

    // The file below, and whether nothing of it has been read yet: a load
    // may then read it in its own way.
    const CFile& Source() const { return m_file; }
    bool IsUntouched() const { return m_nRead == 0; }
    void Close() override {}
    void Abort() override {}

private:
    std::size_t ReadFile(void* buffer, std::size_t count);

    CFile& m_file;
    const MemoryBudget& m_budget;
    char m_first = 0;
    bool m_bHeld = false;  // m_first is read and not yet handed out
};

}  // namespace spectrel
