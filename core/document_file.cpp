#include "document_file.h"

#include "framework/base/document.h"
#include "framework/base/exceptions.h"
#include "framework/base/safe_save_file.h"

void ReadDocumentFile(CDocument& document, const CString& path, std::size_t bufferSize)
{
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error))
        throw error;
    document.SetModifiedFlag(true);
    if (file.GetLength() != 0) {
        CArchive ar(&file, CArchive::load, bufferSize);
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
