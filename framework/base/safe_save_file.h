#pragma once
// CSafeSaveFile: writes a file so that its target is never left half written.
//
// An existing target: the bytes go to a new temporary file in the target's
// folder, which gets the target's permission bits and, on Commit, is flushed
// to the disk and renamed over the target. A symbolic link as the target is
// followed: the file it points at is replaced and the link stays.
// A new target: created directly, and removed again when the save fails.
// Either way nothing is left behind on failure, and every error names the
// target's full path, not the temporary file's.

#include "cfile.h"

class CSafeSaveFile : public CFile {
public:
    CSafeSaveFile() = default;
    ~CSafeSaveFile() override;  // an uncommitted save is abandoned

    // Answers false (filling `error`) when the target cannot be written: a
    // folder, a file without any write permission bit, a missing folder, no
    // room for the temporary file, and so on.
    bool OpenForSave(const CString& target, CFileException* error = nullptr);

    // Flushes, closes and moves the output into place. Throws CFileException
    // and removes the output when any of that fails.
    void Commit();

    // Drops the output: the temporary file, or the target this save created.
    void Abort() override;

    const CString& OutputPath() const { return m_strOutput; }

private:
    CString m_strOutput;       // the file actually being written
    CString m_strDestination;  // where it goes on Commit (the link's target)
    bool m_bTemporary = false;
};
