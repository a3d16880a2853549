/*
 * Passes each file request straight to the matching Linux call and leaves result and errno as the
 * system set them. Retries and partial transfers are the caller's business. The object has no
 * state, so one instance serves all callers.
 */
#include "file_system.h"

#include <fcntl.h>
#include <unistd.h>

namespace spectrel {

namespace {

class SystemCalls final : public FileSystem {
public:
    int Open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
    int Close(int fd) override { return ::close(fd); }
    ssize_t Read(int fd, void* buffer, std::size_t count, const CString&) override { return ::read(fd, buffer, count); }
    ssize_t ReadAt(int fd, void* buffer, std::size_t count, off_t offset, const CString&) override
    {
        // pread leaves the descriptor's own offset alone, so threads sharing it do not disturb
        // each other.
        return ::pread(fd, buffer, count, offset);
    }
    ssize_t Write(int fd, const void* buffer, std::size_t count, const CString&) override
    {
        return ::write(fd, buffer, count);
    }
    int Sync(int fd) override { return ::fsync(fd); }
    int StatOpen(int fd, struct stat& info) override { return ::fstat(fd, &info); }
    int Stat(const char* path, struct stat& info) override { return ::stat(path, &info); }
    int StatLink(const char* path, struct stat& info) override { return ::lstat(path, &info); }
    ssize_t ReadLink(const char* path, char* text, std::size_t size) override { return ::readlink(path, text, size); }
    int Link(const char* from, const char* to) override
    {
        // The flag links the file behind a /proc/self/fd name; without it the call would try to
        // link the symbolic link itself.
        return ::linkat(AT_FDCWD, from, AT_FDCWD, to, AT_SYMLINK_FOLLOW);
    }
    int Rename(const char* from, const char* to) override { return ::rename(from, to); }
    int Unlink(const char* path) override { return ::unlink(path); }
};

}  // namespace

FileSystem& RealFileSystem()
{
    static SystemCalls calls;
    return calls;
}

}  // namespace spectrel
