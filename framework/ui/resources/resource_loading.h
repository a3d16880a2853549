#pragma once
// The program's numbered resources (the set its CWinApp was given) in the
// form Qt needs them.

#include "framework/base/cstring.h"
#include "framework/base/resource_set.h"

#include <QIcon>
#include <QKeySequence>
#include <QPixmap>

// String `id` of the program's table, else the framework's standard text;
// false (and `text` emptied) when neither has one.
bool AfxLoadString(unsigned id, CString& text);
CString AfxLoadString(unsigned id);

// The `index`-th line-feed separated field of `text`; empty past the end.
CString AfxExtractSubString(const CString& text, int index);

namespace spectrel {

// The resources of the running program; an empty set before its CWinApp
// is made and after it is gone.
const ResourceSet& GetResources();
// Makes `resources` (null: none) the running program's; CWinApp calls it.
// `resources` must outlive its use.
void SetResources(const ResourceSet* resources);

// A command's texts: the prompt is the string up to its first line feed,
// the short name what follows it. Empty when the command has no string.
CString CommandPrompt(unsigned id);
CString CommandShortName(unsigned id);

QPixmap LoadPixmap(const char* const* xpm);
QIcon LoadIcon(unsigned id);
QKeySequence AcceleratorKey(const AcceleratorResource& entry);

}  // namespace spectrel
