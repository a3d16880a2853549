#pragma once
// FaultyFileSystem: a file system that passes every call to another one
// (the real one by default) except those a test chose to fail. A fault
// names a call, a part of the path (for reads and writes: of the name the
// file's failures carry, which for a save's temporary output is its
// target), the error number, and for reads and writes how many bytes of
// that descriptor pass before it fails. Calls may come from several
// threads at once; faults are added before. The faults live and end with the
// object: hand it to the code under test (or install it on the application
// with ScopedFileSystem) and nothing outlives the test.

#include "framework/base/files/file_system.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace spectrel {

class FaultyFileSystem : public FileSystem {
public:
    enum class Call {
        open,         // an open by name (not an unnamed file)
        openUnnamed,  // an open with O_TMPFILE: path is the folder
        read,
        write,
        sync,
        link,
        rename,
        unlink,
    };
    struct Fault {
        Call call;
        CString pathPart;  // empty: every path
        int error;
        std::uint64_t afterBytes = 0;  // reads and writes only
    };

    // `next` must outlive this object.
    explicit FaultyFileSystem(FileSystem& next = RealFileSystem()) : m_next(next) {}
    FaultyFileSystem(std::initializer_list<Fault> faults, FileSystem& next = RealFileSystem());

    void Add(const Fault& fault) { m_faults.push_back(fault); }

    int Open(const char* path, int flags, mode_t mode) override;
    int Close(int fd) override;
    ssize_t Read(int fd, void* buffer, std::size_t count, const CString& name) override;
    // Fails and counts as Read does.
    ssize_t ReadAt(int fd, void* buffer, std::size_t count, off_t offset, const CString& name) override;
    ssize_t Write(int fd, const void* buffer, std::size_t count, const CString& name) override;
    int Sync(int fd) override;
    int StatOpen(int fd, struct stat& info) override { return m_next.StatOpen(fd, info); }
    int Stat(const char* path, struct stat& info) override { return m_next.Stat(path, info); }
    int StatLink(const char* path, struct stat& info) override { return m_next.StatLink(path, info); }
    ssize_t ReadLink(const char* path, char* text, std::size_t size) override
    {
        return m_next.ReadLink(path, text, size);
    }
    int Link(const char* from, const char* to) override;
    int Rename(const char* from, const char* to) override;
    int Unlink(const char* path) override;

private:
    // The error of the first fault on `call` for `path` once `done` +
    // `count` bytes have passed; 0 when none applies.
    int FaultFor(Call call, const CString& path, std::uint64_t done = 0, std::size_t count = 0) const;
    // Answers -1 with errno set to `error`.
    static int Fail(int error);

    FileSystem& m_next;
    std::vector<Fault> m_faults;
    // Bytes per descriptor since its open.
    std::mutex m_countsLock;
    std::map<int, std::uint64_t> m_read;
    std::map<int, std::uint64_t> m_written;
    // Whether a transfer of `count` more bytes on `fd` may go ahead, and
    // the count after one that did.
    int CheckTransfer(Call call, std::map<int, std::uint64_t>& counts, int fd, std::size_t count, const CString& name);
    void Count(std::map<int, std::uint64_t>& counts, int fd, ssize_t done);
};

}  // namespace spectrel
