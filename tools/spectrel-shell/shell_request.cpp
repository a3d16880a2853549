/*
 * Turns the command line and the desktop entry into what the conversation needs. ParseRequest
 * finds the verb in a fixed table and checks the number of words after it; LoadRegistration looks
 * up the same verb's two keys in the entry, splits the program path from the command and fills the
 * names into the conversation text. Both report failure as an empty optional with a message in
 * `error`. LoadRegistration relies on a verb that ParseRequest has accepted.
 */
#include "shell_request.h"

#include "framework/base/desktop/desktop_entry_value.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

namespace spectrel::shell {

namespace {

// The space belongs to the suffix, so cutting it off leaves the bare program path.
constexpr const char* kCommandSuffix = " /dde";
constexpr const char* kEntryName = "/applications/spectrel-document.desktop";
// The data folders when XDG_DATA_DIRS is not set.
constexpr const char* kDefaultDataDirs = "/usr/local/share:/usr/share";

struct VerbKeys {
    const char* verb;
    const char* keyName;
    std::size_t names;  // printer, driver and port follow the file
};

constexpr VerbKeys kVerbs[] = {
    {"open", "Open", 0},
    {"print", "Print", 0},
    {"printto", "PrintTo", 3},
};

// The result points into the constant table and stays valid for the whole run; null means an
// unknown verb.
const VerbKeys* FindVerb(const std::string& verb)
{
    for (const VerbKeys& known : kVerbs)
        if (verb == known.verb)
            return &known;
    return nullptr;
}

// A relative name is taken from this process's current folder, which the receiving program need
// not share. Normalizing works on the text alone: "/home/a/../b.asc" becomes "/home/b.asc" without
// a look at symbolic links. On an error the path is returned as given.
std::string Absolute(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

// The text with %1 to %4 replaced by `names`, in one pass so that a name
// holding "%2" stays as it is.
std::string Fill(const std::string& text, const std::string* const (&names)[4])
{
    std::string filled;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a percent sign followed by 1 to 4 is a placeholder; "%5" or a percent sign at the
        // end is copied unchanged. For "%2" the index is '2' - '1' = 1, the second name.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '4') {
            filled += *names[text[i + 1] - '1'];
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

}  // namespace

std::string DefaultEntryPath()
{
    const char* home = std::getenv("HOME");
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    // A relative XDG_DATA_HOME counts as unset. This first folder is put in unconditionally, so
    // the list is never empty and front() below has something to return.
    std::vector<std::string> folders {dataHome && dataHome[0] == '/' ? std::string(dataHome)
                                                                     : std::string(home ? home : "") + "/.local/share"};
    // An empty XDG_DATA_DIRS is treated like an unset one.
    std::istringstream dirs(dataDirs && dataDirs[0] ? dataDirs : kDefaultDataDirs);
    for (std::string folder; std::getline(dirs, folder, ':');)
        if (!folder.empty() && folder[0] == '/')
            folders.push_back(folder);
    for (const std::string& folder : folders) {
        const std::string entry = folder + kEntryName;
        if (::access(entry.c_str(), R_OK) == 0)
            return entry;
    }
    // No entry is readable, but a path is still returned so that the later error message can name
    // it.
    return folders.front() + kEntryName;
}

std::optional<Request> ParseRequest(const std::vector<std::string>& arguments, std::string& error)
{
    Request request;
    std::size_t i = 0;
    // The option is recognized only in front of the verb and with a value after it; a lone
    // "--entry" falls through and is reported as an unknown verb.
    if (i + 1 < arguments.size() && arguments[i] == "--entry") {
        request.entryPath = arguments[i + 1];
        i += 2;
    } else {
        request.entryPath = DefaultEntryPath();
    }
    if (i >= arguments.size()) {
        error = "no verb given";
        return std::nullopt;
    }
    const VerbKeys* verb = FindVerb(arguments[i]);
    if (!verb) {
        error = "unknown verb \"" + arguments[i] + "\" (open, print or printto)";
        return std::nullopt;
    }
    request.verb = verb->verb;
    // The menu runs "open" without a file: the program is started alone.
    if (request.verb == "open" && arguments.size() - i - 1 == 0)
        return request;
    // Counts the words after the verb: one for the file plus the verb's own names, so print needs
    // 1 and printto 1 + 3 = 4. Extra words are refused too, which makes the indexing below stay
    // within the arguments.
    if (arguments.size() - i - 1 != 1 + verb->names) {
        error = request.verb + " takes " + (verb->names ? "a file, a printer, a driver and a port" : "one file");
        return std::nullopt;
    }
    request.fileName = Absolute(arguments[i + 1]);
    if (verb->names) {
        request.printer = arguments[i + 2];
        request.driver = arguments[i + 3];
        request.port = arguments[i + 4];
    }
    return request;
}

std::optional<Registration> LoadRegistration(const Request& request, std::string& error)
{
    std::ifstream file(request.entryPath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // The state of the file is tested, not that of `text`: an empty file makes only the insertion
    // into `text` fail, and is then reported below as lacking the command.
    if (!file) {
        error = request.entryPath + ": cannot be read";
        return std::nullopt;
    }
    const std::map<std::string, std::string> keys = ReadDesktopGroup(text.str(), "Desktop Entry");
    const VerbKeys* verb = FindVerb(request.verb);
    const std::string prefix = std::string("X-Spectrel-") + verb->keyName;
    const auto command = keys.find(prefix + "-Command");
    const auto ddeexec = keys.find(prefix + "-DDEExec");
    if (command == keys.end() || ddeexec == keys.end()) {
        error = request.entryPath + ": no registered " + request.verb + " command";
        return std::nullopt;
    }
    const std::string& commandLine = command->second;
    // For "/opt/s /dde" this is 11 - 5 = 6, the length of "/opt/s". For a line shorter than the
    // suffix the subtraction wraps round, so the length test must stay first in the condition:
    // compare throws when its position is past the end.
    const std::size_t suffix = commandLine.size() - std::string(kCommandSuffix).size();
    if (commandLine.size() <= std::string(kCommandSuffix).size() ||
        commandLine.compare(suffix, std::string::npos, kCommandSuffix) != 0 || commandLine[0] != '/') {
        error = request.entryPath + ": the registered command is not a program path followed by /dde";
        return std::nullopt;
    }
    // Names the verb does not use are empty and pass.
    for (const std::string* name : {&request.fileName, &request.printer, &request.driver, &request.port})
        if (name->find('"') != std::string::npos) {
            error = "a name holds a double quote, which the conversation cannot carry: " + *name;
            return std::nullopt;
        }
    Registration registration;
    registration.programPath = commandLine.substr(0, suffix);
    // stem() drops only the last extension: "/opt/app.bin" gives "app", but "/opt/app-1.2" gives
    // "app-1".
    registration.application = std::filesystem::path(registration.programPath).stem().string();
    // The order here is the meaning of %1 to %4 in the registered text.
    const std::string* const names[4] = {&request.fileName, &request.printer, &request.driver, &request.port};
    registration.commandText = Fill(ddeexec->second, names);
    return registration;
}

}  // namespace spectrel::shell
