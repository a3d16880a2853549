#pragma once
// FileSystem: the system calls through which the framework's files reach the
// disk (CFile, SafeSaveFile and the save-target lookup). Each answers as the
// call it is named after does: a result, or -1 with errno set. Tests wrap it
// to fail a chosen call; the program uses RealFileSystem().
//
// Who owns it: the program's one is CWinApp's (CWinApp::GetFileSystem);
// code without an application is handed one, RealFileSystem() by default.
// A file system must outlive every file opened through it.

#include "framework/base/cstring.h"

#include <cstddef>
#include <sys/stat.h>
#include <sys/types.h>

namespace spectrel {

class FileSystem {
public:
    FileSystem() = default;
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;
    virtual ~FileSystem() = default;

    // open(2); O_TMPFILE in `flags` asks for an unnamed file in the folder
    // `path`.
    virtual int Open(const char* path, int flags, mode_t mode) = 0;
    virtual int Close(int fd) = 0;
    // read(2) / write(2) on a descriptor whose failures name `name` (a
    // temporary output names its target), by which a wrapper picks files.
    virtual ssize_t Read(int fd, void* buffer, std::size_t count, const CString& name) = 0;
    virtual ssize_t Write(int fd, const void* buffer, std::size_t count, const CString& name) = 0;
    // pread(2), as Read; called from several threads at once.
    virtual ssize_t ReadAt(int fd, void* buffer, std::size_t count, off_t offset, const CString& name) = 0;
    virtual int Sync(int fd) = 0;                                                  // fsync(2)
    virtual int StatOpen(int fd, struct stat& info) = 0;                           // fstat(2)
    virtual int Stat(const char* path, struct stat& info) = 0;                     // stat(2)
    virtual int StatLink(const char* path, struct stat& info) = 0;                 // lstat(2)
    virtual ssize_t ReadLink(const char* path, char* text, std::size_t size) = 0;  // readlink(2)
    // linkat(2) following a symbolic `from` (an unnamed file's /proc name).
    virtual int Link(const char* from, const char* to) = 0;
    virtual int Rename(const char* from, const char* to) = 0;  // rename(2)
    virtual int Unlink(const char* path) = 0;                  // unlink(2)
};

// The system's own calls; lives as long as the process.
FileSystem& RealFileSystem();

}  // namespace spectrel
