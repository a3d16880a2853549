#pragma once
// CCommandLineInfo: what the program's command line asks for.
//
// Each argument after the program's own name is taken in turn. An argument
// that starts with "-" is a switch; one that starts with "/" is a switch
// only when the rest is one of the known switch texts in any letter case
// ("/P" is a switch, one that then matches nothing), since on Linux "/"
// also starts every absolute path. A switch that matches no text is
// ignored. The texts "pt", "p" and "dde" compare exactly, the others
// ignoring letter case; a later request replaces an earlier one.
//
// Any other argument is a name: the first is the file name; a later one,
// while the request is print to at that moment, fills the first empty one
// of printer, driver and port; other names are ignored. After the last
// argument a file name without another request asks for it to be opened.
//
// The switches "dde", "Embedding" and "Automation", and a command line
// without a file name, clear the user-control flag (m_bUserControl), which
// the application takes over.
//
// Qt's own options (-style, -display, ...) never get here: QApplication
// takes them out of the arguments first.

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
    // False when the program was started for the shell's conversation, as
    // an embedded or automation server, or without a file name.
    bool m_bUserControl = true;

private:
    void ParseFlag(const char* text);
    void ParseName(const char* name);
    void ParseLast();
};

// True when `text` (without its switch character) is one of the switch
// texts in any letter case: what makes "/text" a switch.
bool IsKnownSwitch(const char* text);

// Feeds every argument after the program's own name to `info`; with no such
// argument the end of the line is still noted.
void ParseCommandLineArguments(const std::vector<CString>& arguments, CCommandLineInfo& info);
