#pragma once
// CFile: a file over a POSIX file descriptor. Every failure is thrown as a
// CFileException whose cause comes from the system error number and whose
// file name is the full path of the file concerned.
//
// Read, Write and Close are virtual so that an archive can run over bytes in
// memory (CMemFile) and tests can put faults under it.

#include "cstring.h"

#include <cstddef>
#include <cstdint>

class CFileException;

class CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareExclusive = 0x0010,  // no share modes on Linux: accepted, no effect
        shareDenyWrite = 0x0020,  // likewise
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
    };

    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    virtual ~CFile();  // closes an open file, ignoring errors

    // Answers false on failure and, when `error` is given, fills it in.
    // A folder opened as a file fails like EISDIR (access denied). The
    // system is given the path made absolute as written (MakeAbsolutePath);
    // failures name its full form (MakeFullPath). Opening for reading never
    // waits: a FIFO without a writer opens at once and reads as empty.
    virtual bool Open(const CString& path, unsigned flags, CFileException* error = nullptr);

    // Takes over a descriptor opened elsewhere (standard input or output),
    // whose failures then name `name`. Detach hands it back unclosed.
    void Attach(int fd, const CString& name);
    int Detach();

    // Up to `count` bytes; 0 only at the end of the file. A file that is not
    // a regular file (a FIFO, a device) waits for input at most the read
    // timeout, then fails with ETIMEDOUT.
    virtual std::size_t Read(void* buffer, std::size_t count);
    // Milliseconds to wait for the next bytes of an open file that is not a
    // regular file; -1 (the default) waits as long as it takes. A FIFO
    // without a writer then ends at once.
    void SetReadTimeout(int milliseconds);
    // All `count` bytes, or a CFileException.
    virtual void Write(const void* buffer, std::size_t count);
    // Forces written bytes to the disk (fsync).
    virtual void Flush();
    virtual void Close();
    // Closes without reporting anything.
    virtual void Abort();

    virtual std::uint64_t GetLength() const;
    const CString& GetFilePath() const { return m_strFileName; }
    bool IsOpen() const { return m_hFile >= 0; }
    // Whether the open file is a regular file (not a FIFO, device, socket).
    bool IsRegular() const { return m_bRegular; }

    // Fault seam for tests: files whose full path contains `pathPart` fail
    // with `readErrno` / `writeErrno` once they have read / written more than
    // `afterBytes` bytes. A zero errno leaves that direction alone.
    struct Fault {
        CString pathPart;
        int readErrno = 0;
        int writeErrno = 0;
        std::uint64_t afterBytes = 0;
    };
    static void SetFaultForTesting(const Fault& fault);
    static void ClearFaultForTesting();

    static constexpr int hFileNull = -1;
    int m_hFile = hFileNull;

protected:
    [[noreturn]] void ThrowError(int osError) const;
    void CheckFault(bool writing, std::size_t count);
    void WaitForInput() const;
    // Makes an open descriptor block again; false (errno set) on failure.
    static bool ClearNonBlocking(int fd);

    CString m_strFileName;  // full path; a temporary file reports its target's
    std::uint64_t m_nRead = 0;
    std::uint64_t m_nWritten = 0;
    bool m_bRegular = true;
    int m_nReadTimeoutMs = -1;
};
