#pragma once
// CRecentFileList: the most recently used files, newest first, in a fixed
// number of places (8 for this program). A place holds an absolute path,
// as the system names the file (".." not folded), or is empty. Paths are the
// same entry when their absolute, normalised forms are equal byte for byte
// (Linux names are case-sensitive); the menu shows the normalised form.
//
// The list is kept in one profile section, one value per non-empty place,
// named from a printf format ("File%d") with the place number counted from 1.

#include "framework/base/cstring.h"

#include <vector>

namespace spectrel {
class ProfileStore;
}

class CRecentFileList {
public:
    CRecentFileList(int size, CString section, CString entryFormat, int maxDisplayLength);

    int GetSize() const { return static_cast<int>(m_names.size()); }
    // The path in place `index`; empty for an empty place.
    const CString& operator[](int index) const { return m_names.at(static_cast<std::size_t>(index)); }
    // True when every place is empty.
    bool IsEmpty() const;

    // Puts `path`, made absolute, in place 0. An entry equal to it among all
    // but the last place is moved up; otherwise the last place falls out.
    // Throws CFileException (badPath) for an empty path or one of PATH_MAX
    // bytes or more, or one that cannot be made absolute; the list is then
    // unchanged.
    void Add(const CString& path);
    // Empties place `index` and moves the places after it up by one.
    void Remove(int index);

    void ReadList(spectrel::ProfileStore& profile);
    // Deletes the section, then writes every non-empty place.
    void WriteList(spectrel::ProfileStore& profile) const;

    // The entry's name for the menu: its file name when it lies in
    // `currentDir`, else its path, shortened to the display limit.
    CString GetDisplayName(int index, const CString& currentDir) const;
    // The menu item text for place `index`: the numbered prefix, then the
    // display name with every "&" doubled.
    CString GetMenuItemText(int index, const CString& currentDir) const;

private:
    CString EntryName(int index) const;

    std::vector<CString> m_names;
    CString m_sectionName;
    CString m_entryFormat;
    int m_maxDisplayLength;
};

// The menu number prefix for item `number` (counted from 1): "&1 " .. "&9 ",
// "1&0 ", then "11 " and so on.
CString RecentFileMenuPrefix(int number);

// `path` shortened to `maxLength` characters: the root and first folder,
// "/...", as many of the last folders as fit, then the file name. When even
// "/first/..." plus the file name does not fit, the file name alone.
// Characters are counted as shown: a UTF-8 sequence counts once.
CString AbbreviatePath(const CString& path, int maxLength);
