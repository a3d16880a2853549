#pragma once
// Reading a file at given offsets, as several threads do at once on one open
// file while it loads or converts in parallel. The reading is a parameter
// (ReadAt) rather than a file class, so that any way of reaching the bytes
// (a descriptor, memory in tests) serves.

#include "framework/base/files/cfile.h"
#include "framework/base/counted_units.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace spectrel {

// Reads up to `count` bytes at offset `at` into `buffer`; fewer only at the
// end of the file (0 there). Failures are thrown as CFileException naming
// the file. Called from several threads at once.
using ReadAt = std::function<std::size_t(char* buffer, std::size_t count, ByteOffset at)>;

// pread on `fd` through `files`; both must stay live and `fd` open while
// the result is in use. Failures name `path`.
ReadAt PreadFrom(FileSystem& files, int fd, const CString& path);

// Reads `bytes`, which must outlive the result; it never fails.
ReadAt ReadFromMemory(std::string_view bytes);

// A read-only file over the bytes [begin, end) of a file that `read`
// reads: an archive over it reads that range and nothing else. It holds a
// copy of `read` (what that reads from must stay live, as ReadAt says).
class RangeFile : public CFile {
public:
    RangeFile(ReadAt read, ByteOffset begin, ByteOffset end, const CString& name);

    std::size_t Read(void* buffer, std::size_t count) override;
    void Close() override {}
    void Abort() override {}
    std::uint64_t GetLength() const override { return static_cast<std::uint64_t>((m_end - m_begin).Get()); }

    // The offset of the next byte Read hands out.
    ByteOffset Position() const { return m_at; }

private:
    ReadAt m_read;
    ByteOffset m_begin;
    ByteOffset m_at;
    ByteOffset m_end;
};

}  // namespace spectrel
