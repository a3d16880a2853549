#include "known_files.h"

#include "framework/base/exceptions.h"
#include "framework/base/files/path_utils.h"

#include <sys/stat.h>

bool KnownFiles::GetFileId(const CString& path, FileId& id)
{
    struct stat info {};
    if (::stat(path.GetString(), &info) != 0)
        return false;
    id = {info.st_dev, info.st_ino};
    return true;
}

void KnownFiles::Add(const CString& path)
{
    try {
        m_paths.push_back(MakeAbsolutePath(path));
    } catch (const CFileException&) {
        return;  // a path too long to name any file
    }
    FileId id {};
    if (GetFileId(path, id))
        m_ids.push_back(id);
}

bool KnownFiles::Holds(const CString& path) const
{
    CString absolute;
    try {
        absolute = MakeAbsolutePath(path);
    } catch (const CFileException&) {
        return false;
    }
    for (const CString& known : m_paths)
        if (known == absolute)
            return true;
    FileId id {};
    if (!GetFileId(path, id))
        return false;
    for (const FileId& known : m_ids)
        if (known == id)
            return true;
    return false;
}
