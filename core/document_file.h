#pragma once
// The transfer step of the framework's open and save: the file, a line
// archive over it, the document's Serialize, the close. Failures are thrown
// as the framework's exceptions for the caller to report; the windowed
// program's open and save and the benchmarks share this one path.

#include "archive.h"

#include "framework/base/cstring.h"

class CDocument;

// Loads `path` into `document`. The modified flag is set while the file is
// read and cleared after it; an empty file is not read at all.
void ReadDocumentFile(CDocument& document, const CString& path,
                      std::size_t bufferSize = CArchive::kBufferSize);

// Stores `document` to `path` so that the target is never left half
// written (see CSafeSaveFile); clears the modified flag on success.
void WriteDocumentFile(CDocument& document, const CString& path,
                       std::size_t bufferSize = CArchive::kBufferSize);
