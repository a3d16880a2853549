#pragma once
// What a replacement file takes over from the file it replaces.

#include "framework/base/cstring.h"

#include <sys/stat.h>

// Gives the open file `fd` the owner and group of `info` where the process
// may (root; a group it belongs to), then its permission bits (setuid, setgid
// and sticky included: the owner change first, as it clears them), then
// every extended attribute of the file at `source` that the process may set,
// the access ACL ("system.posix_acl_access") among them. Attributes that
// cannot be read or set are skipped: they never fail a save.
void CopyFileAttributes(int fd, const CString& source, const struct stat& info);
