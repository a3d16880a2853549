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
//     the installed entry's file name (spectrel-document.desktop), texts,
//     icon name, categories and window class, so that it shadows that
//     entry: one Spectrel in the menu, described as the installed one is;
//   - the type's default application in mimeapps.list.
// Pure text: the caller decides where it goes.

#include <string>

namespace spectrel {

// What the desktop shows: the texts of the installed files, so that the
// user's files that shadow them read the same.
struct ShellRegistrationTexts {
    std::string name;         // the entry's Name
    std::string genericName;  // its GenericName; left out when empty
    std::string comment;      // its Comment
    std::string keywords;     // its Keywords, ";"-separated; left out when empty
    std::string typeComment;  // the MIME type's comment
};

struct ShellRegistrationNames {
    std::string fileTypeId;     // "Spectrel.Document"
    std::string extension;      // ".asc"
    std::string programPath;    // the program that serves the conversation
    std::string shellToolPath;  // the shell's side (spectrel-shell)
    std::string entryPath;      // where the desktop entry itself lives
    ShellRegistrationTexts texts;
};

// "application/x-" and the file-type id in lower case:
// "application/x-spectrel.document" ("." is allowed in a subtype).
std::string MimeTypeName(const std::string& fileTypeId);
// The type's icon name, as the icon theme looks it up: the MIME type with
// "/" as "-" ("application-x-spectrel.document").
std::string MimeIconName(const std::string& fileTypeId);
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
