#pragma once
// CMemFile: a file held in memory, so that archives and documents can be
// driven on bytes without touching the disk. A test may make it fail once it
// has read or written a number of bytes (FailAfter); the fault belongs to
// this one file and ends with it.

#include "framework/base/files/cfile.h"

#include <cstdint>
#include <string>

class CMemFile : public CFile {
public:
    // A file holding `bytes`; each Read hands out at most `maxRead` bytes
    // (a small value makes reads end at awkward places).
    explicit CMemFile(std::string bytes = {}, std::size_t maxRead = SIZE_MAX, CString name = "memory");

    // Reads / writes that would go beyond `afterBytes` fail with
    // `readErrno` / `writeErrno` as CFileException; 0 leaves that direction
    // alone.
    void FailAfter(std::uint64_t afterBytes, int readErrno, int writeErrno);

    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    void Flush() override {}
    void Close() override { m_bOpen = false; }
    void Abort() override { m_bOpen = false; }
    std::uint64_t GetLength() const override { return m_bytes.size(); }
    const std::string& Bytes() const { return m_bytes; }

private:
    void CheckFault(int error, std::uint64_t done, std::size_t count) const;

    std::string m_bytes;
    std::size_t m_position = 0;
    std::size_t m_maxRead;
    bool m_bOpen = true;
    std::uint64_t m_failAfter = 0;
    int m_readErrno = 0;
    int m_writeErrno = 0;
};
