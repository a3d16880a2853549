#pragma once
// Reading bytes in memory at offsets, with a read error at one of them: the
// fault under a parallel load or conversion.

#include "framework/base/lines/positional_read.h"

#include <string>

// Reads `bytes` (which must outlive the result) as ReadFromMemory does, but
// a read that takes in the byte at `bad` fails with EIO naming `name`.
spectrel::ReadAt FailingRead(const std::string& bytes, std::int64_t bad, const CString& name);
