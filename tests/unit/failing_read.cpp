/*
 * Wraps an in-memory reader so that one chosen byte offset cannot be read.
 */
#include "failing_read.h"

#include "framework/base/exceptions.h"

#include <cerrno>

spectrel::ReadAt FailingRead(const std::string& bytes, std::int64_t bad, const CString& name)
{
    return [fromMemory = spectrel::ReadFromMemory(bytes), bad, name](char* buffer, std::size_t count,
                                                                     spectrel::ByteOffset at) {
        // The range is half-open: with bad = 4, 4 bytes from 0 succeed, from 1 they throw.
        if (at.Get() <= bad && bad < at.Get() + static_cast<std::int64_t>(count))
            throw CFileException(CFileException::hardIO, EIO, name);
        return fromMemory(buffer, count, at);
    };
}
