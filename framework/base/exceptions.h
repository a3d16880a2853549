#pragma once
// The framework's failure types. File and archive operations throw them; the
// framework's open and save operations catch them and turn each into exactly
// one message for the user.

#include "cstring.h"

#include <exception>

class CException : public std::exception {
public:
    const char* what() const noexcept override { return "CException"; }
};

class CFileException : public CException {
public:
    enum Cause {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    CFileException() = default;
    CFileException(int cause, int osError, CString fileName)
        : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName))
    {
    }

    const char* what() const noexcept override { return "CFileException"; }

    // The user's text for this failure: the cause's message with the full
    // path of the file in place of %1.
    CString GetErrorMessage() const;

    // The cause for a system error number. ENOENT means "not found" when the
    // file's folder exists and "invalid path" when it does not.
    static int OsErrorToCause(int osError, const CString& path);

    int m_cause = none;
    int m_lOsError = 0;
    CString m_strFileName;
};

class CArchiveException : public CException {
public:
    enum Cause { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };

    explicit CArchiveException(int cause = none, CString fileName = {})
        : m_cause(cause), m_strFileName(std::move(fileName))
    {
    }
    const char* what() const noexcept override { return "CArchiveException"; }

    int m_cause;
    CString m_strFileName;
};

class CMemoryException : public CException {
public:
    const char* what() const noexcept override { return "CMemoryException"; }
};

class CInvalidArgException : public CException {
public:
    const char* what() const noexcept override { return "CInvalidArgException"; }
};

// A failure that has already been reported to the user: no further message.
class CUserException : public CException {
public:
    const char* what() const noexcept override { return "CUserException"; }
};
