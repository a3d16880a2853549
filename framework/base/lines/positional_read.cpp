/*
 * Reads bytes at given offsets from a descriptor or from memory, and lays a sequential file over a
 * range of either. The two sources keep no position of their own; RangeFile holds it and passes it
 * on at each read.
 */
#include "positional_read.h"

#include "framework/base/exceptions.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>
#include <utility>

namespace spectrel {

ReadAt PreadFrom(FileSystem& files, int fd, const CString& path)
{
    return [&files, fd, path](char* buffer, std::size_t count, ByteOffset at) {
        std::size_t done = 0;
        while (done < count) {
            // One read may give fewer bytes than asked: with 10 wanted and 6 given, the next asks
            // for 4 at offset at + 6.
            const ssize_t n = files.ReadAt(fd, buffer + done, count - done,
                                           static_cast<off_t>(at.Get()) + static_cast<off_t>(done), path);
            if (n == 0)
                break;
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                // Kept at once, since building the exception may change errno.
                const int error = errno;
                throw CFileException(CFileException::OsErrorToCause(error, path), error, path);
            }
            done += static_cast<std::size_t>(n);
        }
        return done;
    };
}

ReadAt ReadFromMemory(std::string_view bytes)
{
    return [bytes](char* buffer, std::size_t count, ByteOffset at) {
        // substr throws for a start past the end, so the offset is clamped and such a read gives
        // 0.
        const std::string_view rest = bytes.substr(std::min(bytes.size(), static_cast<std::size_t>(at.Get())));
        const std::size_t n = std::min(count, rest.size());
        std::copy_n(rest.data(), n, buffer);
        return n;
    };
}

RangeFile::RangeFile(ReadAt read, ByteOffset begin, ByteOffset end, const CString& name)
    : m_read(std::move(read)), m_begin(begin), m_at(begin), m_end(end)
{
    m_strFileName = name;
}

std::size_t RangeFile::Read(void* buffer, std::size_t count)
{
    const auto left = static_cast<std::size_t>((m_end - m_at).Get());
    const std::size_t n = m_read(static_cast<char*>(buffer), std::min(count, left), m_at);
    m_at += ByteCount(static_cast<ByteCount::Raw>(n));
    m_nRead += n;
    return n;
}

}  // namespace spectrel
