#pragma once
// What a save's target path names, found the way the system finds it: a
// chain of symbolic links is followed link by link (each relative link from
// its own folder), so that a dangling link names the file it would create.

#include "framework/base/cstring.h"
#include "file_system.h"

#include <sys/stat.h>

struct SaveTarget {
    enum class Kind {
        newFile,   // nothing there yet: created via a temporary file
        existing,  // a regular file: replaced by a temporary file
        inPlace,   // a device, a FIFO, a socket, or a process's open file
                   // under /proc (/dev/stdout): written as it is
    };
    Kind kind = Kind::newFile;
    CString path;         // the file at the end of the link chain
    struct stat info {};  // its status (existing, inPlace)
};

// Fills `target` for the absolute path `path`, asking `files`; answers 0,
// or the system error (ELOOP for a chain of more than 40 links, EISDIR for
// a folder).
int ResolveSaveTarget(const CString& path, SaveTarget& target,
                      spectrel::FileSystem& files = spectrel::RealFileSystem());
