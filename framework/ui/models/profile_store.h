#pragma once
// The per-user profile as the framework's pieces read and write it: named
// values in named sections. Profile keeps it in an INI file; tests give a
// map. A failed write is silent and a value that cannot be read yields the
// caller's default.

#include "framework/base/cstring.h"

namespace spectrel {

class ProfileStore {
public:
    virtual CString GetProfileString(const CString& section, const CString& entry,
                                     const CString& defaultValue = CString()) = 0;
    virtual unsigned GetProfileInt(const CString& section, const CString& entry, unsigned defaultValue) = 0;
    virtual void WriteProfileString(const CString& section, const CString& entry, const CString& value) = 0;
    virtual void WriteProfileInt(const CString& section, const CString& entry, unsigned value) = 0;
    // Removes the section with every value in it.
    virtual void DeleteSection(const CString& section) = 0;

protected:
    ~ProfileStore() = default;
};

}  // namespace spectrel
