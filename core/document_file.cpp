#include "document_file.h"

#include "load_file.h"

#include "framework/base/document.h"
#include "framework/base/exceptions.h"
#include "framework/base/safe_save_file.h"

namespace {

// How long the program waits for the next bytes of a FIFO or a device
// before the open fails: a window must not freeze on a writer that never
// writes. Regular files are never timed.
constexpr int kReadTimeoutMs = 10'000;

}  // namespace

void ReadDocumentFile(CDocument& document, const CString& path, std::size_t bufferSize)
{
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error))
        throw error;
    file.SetReadTimeout(kReadTimeoutMs);
    document.SetModifiedFlag(true);
    // A regular file with a size has bytes; anything else is asked.
    CLoadFile input(file);
    if ((file.IsRegular() && file.GetLength() != 0) || input.HasBytes()) {
        CArchive ar(&input, CArchive::load, bufferSize);
        document.Serialize(ar);
        ar.Close();
    }
    file.Close();
    document.SetModifiedFlag(false);
}

void WriteDocumentFile(CDocument& document, const CString& path, std::size_t bufferSize)
{
    CSafeSaveFile file;
    CFileException error;
    if (!file.OpenForSave(path, &error))
        throw error;
    CArchive ar(&file, CArchive::store, bufferSize);
    document.Serialize(ar);
    ar.Close();
    file.Commit();
    document.SetModifiedFlag(false);
}
