#pragma once
// Shell shortcut files on Linux: a freedesktop.org desktop entry (a
// ".desktop" file) of Type=Link whose URL is a local file stands for that
// file. Symbolic links are not shortcuts: they are left as they are.

#include "framework/base/cstring.h"

// The target of the shortcut at `path`, or `path` itself when it is no
// such shortcut (or cannot be read).
CString ResolveShellLink(const CString& path);
