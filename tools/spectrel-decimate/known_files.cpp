/*
 * Recognises a file under different names by keeping two lists, absolute paths and device/inode
 * pairs; a match in either is enough. Add and Holds both go through Look, so paths are compared in
 * the same form.
 */
#include "known_files.h"

#include "framework/base/exceptions.h"
#include "framework/base/files/path_utils.h"

#include <algorithm>
#include <sys/stat.h>

std::optional<KnownFiles::Name> KnownFiles::Look(const CString& path)
{
    Name name;
    try {
        name.absolute = MakeAbsolutePath(path);
    } catch (const CFileException&) {
        return std::nullopt;
    }
    struct stat info {};
    // stat follows symbolic links, so a link gets its target's id. When it fails, as for an output
    // not yet created, only the path is compared.
    if (::stat(path.GetString(), &info) == 0)
        name.file = FileId {info.st_dev, info.st_ino};
    return name;
}

void KnownFiles::Add(const CString& path)
{
    if (const std::optional<Name> name = Look(path))
        Add(*name);
}

bool KnownFiles::Holds(const CString& path) const
{
    const std::optional<Name> name = Look(path);
    return name && Holds(*name);
}

void KnownFiles::Add(const Name& name)
{
    m_paths.push_back(name.absolute);
    if (name.file)
        m_ids.push_back(*name.file);
}

bool KnownFiles::Holds(const Name& name) const
{
    if (std::find(m_paths.begin(), m_paths.end(), name.absolute) != m_paths.end())
        return true;
    return name.file && std::find(m_ids.begin(), m_ids.end(), *name.file) != m_ids.end();
}
