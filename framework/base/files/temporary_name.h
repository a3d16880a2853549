#pragma once
// Names for a save's temporary file beside its destination.

#include "framework/base/cstring.h"

// A hidden name in the folder of `destination`: "." + its file name + "." +
// six random letters or digits, the file name shortened so that the whole
// stays within NAME_MAX (255 bytes). Each call answers another name.
CString TemporaryNameFor(const CString& destination);
