#pragma once
// The numbered resources of res/ in the form Qt needs them.

#include "framework/base/cstring.h"

#include <QIcon>
#include <QKeySequence>
#include <QPixmap>

struct AcceleratorResource;

// String `id`; false (and `text` emptied) when the table has none.
bool AfxLoadString(unsigned id, CString& text);
CString AfxLoadString(unsigned id);

// A command's texts: the prompt is the string up to its first line feed,
// the short name what follows it. Empty when the command has no string.
CString AfxCommandPrompt(unsigned id);
CString AfxCommandShortName(unsigned id);

// The `index`-th line-feed separated field of `text`; empty past the end.
CString AfxExtractSubString(const CString& text, int index);

QPixmap AfxLoadPixmap(const char* const* xpm);
QIcon AfxLoadIcon(unsigned id);
QKeySequence AfxAcceleratorKey(const AcceleratorResource& entry);
