#pragma once
// SafeSaveFile: writes a file so that its target is never left half
// written, whatever the target is. The program's save and the converter's
// outputs both go through it.
//
// The target path is given to the system as written, made absolute (see
// MakeAbsolutePath); a chain of symbolic links is followed, and the file at
// its end is the destination (a dangling link: the file the link names is
// created; the links stay).
//  - A regular file, or nothing yet: the bytes go to a temporary file in the
//    destination's folder -- an unnamed one (O_TMPFILE) where the file system
//    has them, which nothing can leave behind, else a hidden named one, which
//    the converter removes on SIGINT, SIGTERM and SIGHUP. On Commit it is
//    flushed to the disk and moved into place: linked under the new name, or
//    renamed over the old file. A replacement first takes over the old file's
//    owner and group (where the process may), permission bits (setuid and
//    setgid too) and extended attributes, the ACL among them. A file with
//    several hard links is replaced all the same: its other names keep the
//    old content. Two saves racing onto one new name both succeed; the later
//    one's whole output stays.
//  - A device, a FIFO, a socket, or a process's open file (/dev/stdout): it
//    is written in place and never replaced. A FIFO that nobody reads fails
//    at once (ENXIO) rather than waiting for a reader.
// On failure nothing is left behind and an existing file is as it was; every
// error names the target's full path (MakeFullPath), never a temporary's.

#include "cfile.h"
#include "save_target.h"

namespace spectrel {

class SafeSaveFile : public CFile {
public:
    // Every call goes through `files`, which must outlive this file.
    explicit SafeSaveFile(FileSystem& files = RealFileSystem()) : CFile(files) {}
    ~SafeSaveFile() override;  // an uncommitted save is abandoned

    // Answers false (filling `error`) when the target cannot be written: a
    // folder, a file without any write permission bit, a missing folder, no
    // room for the temporary file, a FIFO without a reader, and so on.
    bool OpenForSave(const CString& target, CFileException* error = nullptr);

    // Flushes the output to the disk now (several saves may do so side by
    // side): Commit then only moves it into place.
    void Sync();

    // Flushes (unless Sync did, with nothing written since), closes and moves
    // the output into place, and flushes the folder that now names it to the
    // disk; with FolderSync::later the caller flushes FolderToSync() itself
    // before it calls the save done (a batch of saves flushes each folder
    // once). Throws CFileException and removes the output when any of that
    // fails.
    enum class FolderSync { now, later };
    void Commit(FolderSync folder = FolderSync::now);

    // The folder whose entry Commit writes; empty for a file written in place.
    CString FolderToSync() const;

    // Drops the output: nothing of this save is left.
    void Abort() override;

    // A FIFO or socket written in place whose reader goes fails with EPIPE
    // (a broken pipe is no reason to end the process).
    void Write(const void* buffer, std::size_t count) override;

private:
    bool OpenInPlace(const SaveTarget& target, CFileException* error);
    bool OpenTemporary(unsigned mode, CFileException* error);
    bool OpenNamedTemporary(unsigned mode, CFileException* error);
    bool NameTemporary();
    void MoveIntoPlace();

    SaveTarget::Kind m_kind = SaveTarget::Kind::newFile;
    CString m_strDestination;  // the file at the end of the link chain
    CString m_strTemporary;    // the named temporary file; empty while unnamed
    bool m_bPending = false;   // a temporary output not yet in place
    bool m_bSynced = false;    // flushed by Sync, nothing written since
};

// Flushes a folder's entries to the disk (where the system can).
void SyncFolder(FileSystem& files, const CString& folder);

}  // namespace spectrel
