#pragma once
// The texts of the document type's registration with the desktop, the
// freedesktop.org way, per user:
//   - a shared-mime-info package declaring the type with the extension's
//     glob at a weight above the 50 of text/plain's "*.asc"; a file that
//     begins with "-----BEGIN PGP" matches the PGP types' own content rule,
//     which the type leaves to them (see MimePackageXml);
//   - a desktop entry whose Exec runs the shell's side of the conversation
//     for each verb, with extra X- keys holding each verb's command (the
//     program path followed by " /dde") and its conversation text. It bears
//     the installed entry's name (spectrel-document.desktop), icon name and
//     categories, so that it shadows that entry: one Spectrel in the menu;
//   - the type's default application in mimeapps.list.
// Pure text: the caller decides where it goes.

#include <string>

namespace spectrel {

struct ShellRegistrationNames {
    std::string fileTypeId;     // "Spectrel.Document"
    std::string fileTypeName;   // the comment shown for the type
    std::string extension;      // ".asc"
    std::string programPath;    // the program that serves the conversation
    std::string shellToolPath;  // the shell's side (spectrel-shell)
    std::string entryPath;      // where the desktop entry itself lives
};

// "application/x-" and the file-type id in lower case:
// "application/x-spectrel.document" ("." is allowed in a subtype).
std::string MimeTypeName(const std::string& fileTypeId);
// The desktop entry's file name: the id in lower case, dots as dashes.
std::string DesktopEntryName(const std::string& fileTypeId);

// The conversation texts and commands of the verbs, as registered.
struct ShellVerb {
    const char* verb;     // "open", "print", "printto"
    const char* keyName;  // the X- key's part: "Open", "Print", "PrintTo"
    const char* ddeexec;  // the conversation text
};
extern const ShellVerb kShellVerbs[3];
// The X- keys of the desktop entry for `verb`.
std::string CommandKey(const ShellVerb& verb);
std::string DdeexecKey(const ShellVerb& verb);
std::string CommandText(const std::string& programPath);

std::string MimePackageXml(const ShellRegistrationNames& names);
std::string DesktopEntryText(const ShellRegistrationNames& names);
// `current` (the file as it is, maybe empty) with the type's default set to
// `entryName`, every other line kept. Answers `current` itself when it
// already names it.
std::string MimeAppsWithDefault(const std::string& current, const std::string& mimeType, const std::string& entryName);

// One argument of an Exec line: in double quotes, with the double quote,
// backquote, dollar and backslash escaped, then escaped again as a desktop-entry string (\ doubled) and
// with % doubled, so that the desktop hands it over unchanged.
std::string QuoteExecArgument(const std::string& argument);

}  // namespace spectrel
