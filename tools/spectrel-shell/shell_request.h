#pragma once
// What the desktop asks spectrel-shell to do, and the registered data it
// needs for that (from the desktop entry's X- keys).

#include <optional>
#include <string>
#include <vector>

namespace spectrel::shell {

struct Request {
    std::string entryPath;  // the desktop entry that holds the verbs' data
    std::string verb;       // "open", "print" or "printto"
    std::string fileName;   // made absolute; empty for "open" alone (the menu)
    std::string printer, driver, port;
};

// The command line after the program name. Nothing, with `error` set, for
// a command line that does not fit the usage.
std::optional<Request> ParseRequest(const std::vector<std::string>& arguments, std::string& error);

// The registered data of one verb.
struct Registration {
    std::string programPath;  // the program that serves the conversation
    std::string application;  // its file name without folder and extension
    std::string commandText;  // the text to execute, names filled in
};

// Reads the verb's command and conversation text from the entry and fills
// in %1 to %4. Nothing, with `error`, when the entry lacks them, when the
// command is not an absolute program path followed by " /dde", or when a
// name holds a double quote (it would end the name early).
std::optional<Registration> LoadRegistration(const Request& request, std::string& error);

// The desktop entry as the desktop finds it: applications/spectrel-document.desktop
// in $XDG_DATA_HOME (the per-user registration), else in the first folder of
// $XDG_DATA_DIRS that holds one (the installed entry); the per-user path when
// none does.
std::string DefaultEntryPath();

}  // namespace spectrel::shell
