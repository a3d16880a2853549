#pragma once
// CFile: a file over a POSIX file descriptor. Every failure is thrown as a
// CFileException whose cause comes from the system error number and whose
// file name is the full path of the file concerned.
//
// Every system call goes through the FileSystem given at construction, which
// must outlive the file; tests hand a wrapper that injects faults. Read,
// Write and Close are virtual so that an archive can run over other sources
// of bytes (a load's look-ahead, bytes in memory in tests).

#include "framework/base/cstring.h"
#include "file_system.h"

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

    explicit CFile(spectrel::FileSystem& files = spectrel::RealFileSystem()) : m_pFiles(&files) {}
    // The file system every call goes through.
    spectrel::FileSystem& Files() const { return *m_pFiles; }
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

    static constexpr int hFileNull = -1;
    int m_hFile = hFileNull;

protected:
    [[noreturn]] void ThrowError(int osError) const;
    void WaitForInput() const;
    // Makes an open descriptor block again; false (errno set) on failure.
    static bool ClearNonBlocking(int fd);

    spectrel::FileSystem* m_pFiles;
    CString m_strFileName;  // full path; a temporary file reports its target's
    std::uint64_t m_nRead = 0;
    std::uint64_t m_nWritten = 0;
    bool m_bRegular = true;
    int m_nReadTimeoutMs = -1;
};
