#pragma once
// CCommandLineInfo: what the program's command line asks for. The first
// argument that is not a switch is the file name. An argument that starts
// with "-" is a switch; one that starts with "/" is a switch only when the
// rest is one of the known switch texts, since on Linux "/" also starts
// every absolute path. A file name without another request asks for it to
// be opened.
//
// Only the open request is carried out so far: switches are recognised
// and left without effect until the shell requests (print, DDE, register)
// are built.

#include "framework/base/cstring.h"

#include <vector>

class CCommandLineInfo {
public:
    enum ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister };

    virtual ~CCommandLineInfo() = default;

    // One argument: `param` without its switch character when `isFlag`;
    // `isLast` for the last argument.
    virtual void ParseParam(const char* param, bool isFlag, bool isLast);

    ShellCommand m_nShellCommand = FileNew;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;
    bool m_bRunEmbedded = false;
};

// True when `text` (without its switch character) is one of the known
// switch texts, compared as each one is.
bool IsKnownSwitch(const char* text);

// Feeds every argument after the program's own name to `info`.
void ParseCommandLineArguments(const std::vector<CString>& arguments, CCommandLineInfo& info);
