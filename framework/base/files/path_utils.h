#pragma once
// Paths as this program hands them to the system, compares them and shows
// them. Linux names are case-sensitive: two paths name the same file when
// their full, normalised forms are equal byte for byte. Symbolic links are
// left as they are.
//
// Two forms of one path:
//  - the absolute form (MakeAbsolutePath) is what the system is given and
//    what is kept for a later open or save: ".." after a symbolic link to a
//    folder means that folder's parent, as the system decides;
//  - the full form (MakeFullPath) folds "." and ".." lexically, for comparing
//    and showing paths only.

#include "framework/base/cstring.h"

// The path made absolute against the current folder, otherwise as written
// (no part folded; only a trailing slash dropped). Throws CFileException
// (badPath) when the result would be longer than PATH_MAX or the current
// folder cannot be had.
CString MakeAbsolutePath(const CString& path);

// The absolute, lexically normalised form ("." and ".." folded, no double
// slashes). Throws like MakeAbsolutePath.
CString MakeFullPath(const CString& path);

// The folder part of a path ("/a/b" for "/a/b/c.asc"; "/" for "/c.asc"; "."
// for a bare name).
CString FolderOf(const CString& path);

// The last part of a path: the file name.
CString FileNameOf(const CString& path);

bool IsSameFile(const CString& a, const CString& b);
