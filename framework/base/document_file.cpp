// CDocument's default transfer: the file, a line archive over it, the
// document's Serialize, the close.

#include "document.h"

#include "framework/base/lines/archive.h"
#include "exceptions.h"
#include "framework/base/lines/load_file.h"
#include "framework/base/files/safe_save_file.h"

namespace {

// How long the program waits for the next bytes of a FIFO or a device
// before the open fails: a window must not freeze on a writer that never
// writes. Regular files are never timed.
constexpr int kReadTimeoutMs = 10'000;

}  // namespace

void CDocument::OnOpenDocument(const CString& path, spectrel::FileSystem& files, spectrel::MemoryBudget& memory)
{
    CFile file(files);
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error))
        throw error;
    file.SetReadTimeout(kReadTimeoutMs);
    SetModifiedFlag(true);
    // A regular file with a size has bytes; anything else is asked.
    spectrel::LoadFile input(file, memory);
    if ((file.IsRegular() && file.GetLength() != 0) || input.HasBytes()) {
        CArchive ar(&input, CArchive::load, CArchive::kBufferSize, memory);
        Serialize(ar);
        ar.Close();
    }
    file.Close();
    SetModifiedFlag(false);
}

void CDocument::OnSaveDocument(const CString& path, spectrel::FileSystem& files)
{
    spectrel::SafeSaveFile file(files);
    CFileException error;
    if (!file.OpenForSave(path, &error))
        throw error;
    CArchive ar(&file, CArchive::store);
    Serialize(ar);
    ar.Close();
    file.Commit();
    SetModifiedFlag(false);
}
