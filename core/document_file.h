#pragma once
// The transfer step of the framework's open and save: the file, a line
// archive over it, the document's Serialize, the close. Failures are thrown
// as the framework's exceptions for the caller to report; the windowed
// program's open and save and the benchmarks share this one path.

#include "archive.h"

#include "framework/base/cstring.h"

class CDocument;

// Loads `path` into `document`. The modified flag is set while the file is
// read and cleared after it; a file without any bytes is not read at all.
// Any readable file loads its bytes: a FIFO (one without a writer reads as
// empty; one whose writer sends nothing for 10 s fails), a /proc file, a
// device. Lines beyond the memory budget (MemoryBudget), and more bytes than
// it from a file without a known end, fail with CMemoryException, so that an
// endless input such as /dev/zero ends.
void ReadDocumentFile(CDocument& document, const CString& path,
                      std::size_t bufferSize = CArchive::kBufferSize);

// Stores `document` to `path` so that the target is never left half
// written (see CSafeSaveFile); clears the modified flag on success.
void WriteDocumentFile(CDocument& document, const CString& path,
                       std::size_t bufferSize = CArchive::kBufferSize);
