/*
 * Keeps a vector of paths in which empty strings mark free places, and turns its entries into menu
 * texts. Add and Remove shift entries within the vector and leave its length alone, so GetSize
 * stays constant. ReadList and WriteList exchange the places with a profile store under the names
 * EntryName builds. GetMenuItemText builds on GetDisplayName, which shortens long paths through
 * AbbreviatePath.
 */
#include "recent_file_list.h"

#include "profile_store.h"

#include "framework/base/exceptions.h"
#include "framework/base/files/path_utils.h"

#include <algorithm>
#include <cerrno>
#include <climits>

namespace {

// Characters as a menu shows them: UTF-8 continuation bytes do not count.
int DisplayLength(std::string_view text)
{
    return static_cast<int>(std::count_if(text.begin(), text.end(),
                                          [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
}

}  // namespace

// At least one place exists even for a size of 0 or less, because Add needs a front and a last
// element.
CRecentFileList::CRecentFileList(int size, CString section, CString entryFormat, int maxDisplayLength)
    : m_names(static_cast<std::size_t>(std::max(size, 1))), m_sectionName(std::move(section)),
      m_entryFormat(std::move(entryFormat)), m_maxDisplayLength(maxDisplayLength)
{
}

bool CRecentFileList::IsEmpty() const
{
    return std::all_of(m_names.begin(), m_names.end(), [](const CString& name) { return name.IsEmpty(); });
}

void CRecentFileList::Add(const CString& path)
{
    if (path.IsEmpty() || path.Size() >= PATH_MAX)
        throw CFileException(CFileException::badPath, ENAMETOOLONG, path);
    // Kept as the system names it (".." after a linked folder is that
    // folder's parent), compared in the folded form.
    CString absolute = MakeAbsolutePath(path);
    const CString full = MakeFullPath(absolute);

    // The place that is freed: the first equal entry among all but the last
    // place, or the last place.
    const auto last = m_names.end() - 1;
    // When nothing earlier matches, the search returns its end, which is the last place, so that
    // one is overwritten.
    const auto freed = std::find_if(m_names.begin(), last,
                                    [&full](const CString& name) { return !name.IsEmpty() && IsSameFile(name, full); });
    // Entries ahead of the freed place move down by one, over it. With A, B, C and a new B, place
    // 1 is freed, A moves into it and B goes to the front: B, A, C.
    std::move_backward(m_names.begin(), freed, freed + 1);
    m_names.front() = std::move(absolute);
}

void CRecentFileList::Remove(int index)
{
    if (index < 0 || index >= GetSize())
        return;
    const auto at = m_names.begin() + index;
    // The shift leaves the last place moved-from, so it has to be emptied explicitly.
    std::move(at + 1, m_names.end(), at);
    m_names.back().Empty();
}

CString CRecentFileList::EntryName(int index) const
{
    CString name;
    // The format must take exactly one int.
    name.Format(m_entryFormat.GetString(), index + 1);
    return name;
}

void CRecentFileList::ReadList(spectrel::ProfileStore& profile)
{
    // A missing value reads as the empty default, so a gap in the stored numbers stays an empty
    // place.
    for (int index = 0; index < GetSize(); ++index)
        m_names[static_cast<std::size_t>(index)] = profile.GetProfileString(m_sectionName, EntryName(index));
}

void CRecentFileList::WriteList(spectrel::ProfileStore& profile) const
{
    // The loop skips empty places, so without this deletion their old values would remain in the
    // profile and come back on the next read.
    profile.DeleteSection(m_sectionName);
    for (int index = 0; index < GetSize(); ++index) {
        const CString& name = (*this)[index];
        if (!name.IsEmpty())
            profile.WriteProfileString(m_sectionName, EntryName(index), name);
    }
}

CString CRecentFileList::GetDisplayName(int index, const CString& currentDir) const
{
    if ((*this)[index].IsEmpty())
        return {};
    CString path;
    // A stored path that can't be normalised is still shown, in its stored form, instead of
    // failing the menu.
    try {
        path = MakeFullPath((*this)[index]);
    } catch (const CFileException&) {
        path = (*this)[index];
    }
    if (FolderOf(path) == currentDir)
        return FileNameOf(path);
    return AbbreviatePath(path, m_maxDisplayLength);
}

CString CRecentFileList::GetMenuItemText(int index, const CString& currentDir) const
{
    CString name = GetDisplayName(index, currentDir);
    // A single "&" marks a menu mnemonic. The prefix is added after the doubling so that its own
    // "&" still works as one.
    name.Replace("&", "&&");
    return RecentFileMenuPrefix(index + 1) + name;
}

CString RecentFileMenuPrefix(int number)
{
    CString prefix;
    // Item 10 uses its 0 as the mnemonic because item 1 already has the 1; from 11 on there is
    // none.
    if (number == 10)
        prefix = "1&0 ";
    else if (number < 10)
        prefix.Format("&%d ", number);
    else
        prefix.Format("%d ", number);
    return prefix;
}

CString AbbreviatePath(const CString& path, int maxLength)
{
    const std::string_view text = path.View();
    if (DisplayLength(text) <= maxLength)
        return path;

    const std::size_t lastSlash = text.rfind('/');
    const std::string_view title = lastSlash == std::string_view::npos ? text : text.substr(lastSlash + 1);
    // The root and first folder: "/home" of "/home/user/x.asc".
    const std::size_t firstFolderEnd = text.find('/', 1);
    // With no folder between the first one and the file name there is nothing to leave out: in
    // "/home/x.asc" both slash positions are 5, so the title alone is returned.
    if (text.empty() || text.front() != '/' || firstFolderEnd == std::string_view::npos || firstFolderEnd >= lastSlash)
        return CString(title);

    const std::string_view head = text.substr(0, firstFolderEnd);
    constexpr std::string_view ellipsis = "/...";
    const int fixed = DisplayLength(head) + DisplayLength(ellipsis);
    // The 1 is the slash in front of the title.
    if (fixed + 1 + DisplayLength(title) > maxLength)
        return CString(title);

    // The longest tail "/folder/.../title" that still fits behind the head.
    std::size_t tailStart = lastSlash;
    // Each round tries one more folder. For "/home/user/docs/lab/run.asc" and a limit of 22,
    // "/lab/run.asc" gives 9 + 12 = 21 and fits, "/docs/lab/run.asc" gives 26 and stops the loop,
    // leaving "/home/.../lab/run.asc".
    for (std::size_t slash = text.rfind('/', tailStart - 1); slash > firstFolderEnd;
         slash = text.rfind('/', slash - 1)) {
        if (fixed + DisplayLength(text.substr(slash)) > maxLength)
            break;
        tailStart = slash;
    }
    std::string shortened(head);
    shortened += ellipsis;
    shortened += text.substr(tailStart);
    return CString(std::move(shortened));
}
