#pragma once
// Paths as this program compares and shows them. Linux names are
// case-sensitive: two paths name the same file when their full, normalised
// forms are equal byte for byte. Symbolic links are left as they are.

#include "cstring.h"

// The absolute, lexically normalised form ("." and ".." folded, no double
// slashes). Throws CFileException (badPath) when the result would be longer
// than PATH_MAX or the current folder cannot be had.
CString MakeFullPath(const CString& path);

// The folder part of a path ("/a/b" for "/a/b/c.asc"; "/" for "/c.asc"; "."
// for a bare name).
CString FolderOf(const CString& path);

// The last part of a path: the file name.
CString FileNameOf(const CString& path);

bool IsSameFile(const CString& a, const CString& b);
