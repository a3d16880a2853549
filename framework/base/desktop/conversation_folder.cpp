/*
 * Picks a folder that belongs to this user alone, names and lists the sockets in it, clears dead
 * ones and checks who is connected. Candidates builds the places to try, ChooseFolder passes them
 * in order to ProblemOf, which makes the folder and then has ProblemOfFolder examine what is
 * really there. Between these helpers an empty string means "no problem", and any other text is
 * the reason shown to the user. No state is kept between calls, so the environment is read anew
 * each time.
 */
#include "conversation_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace spectrel::conversation {

namespace {

constexpr const char* kSocketSuffix = ".sock";

// The literal's size counts its NUL: 91 + 17 = 108 bytes, so raising kMaxFolderBytes or
// lengthening the suffix stops the build here.
static_assert(kMaxFolderBytes + sizeof "/2147483647.sock" <= sizeof(sockaddr_un::sun_path),
              "the longest instance socket fits a socket address");

// Why a folder cannot be used; %s stands for a system error's text.
namespace why {
constexpr const char* kTooLong = "is too long for a socket (%s)";
constexpr const char* kNotMade = "cannot be made (%s)";
constexpr const char* kNotExamined = "cannot be examined (%s)";
constexpr const char* kLink = "is a symbolic link, not a folder";
constexpr const char* kNotFolder = "is not a folder";
constexpr const char* kForeign = "belongs to another user";
constexpr const char* kMode = "has mode %s, not 0700";
constexpr const char* kNotWritable = "is not writable (%s)";
constexpr const char* kNoHome = "the home folder is not known";
}  // namespace why

bool EndsWith(const std::string& text, const std::string& tail)
{
    // The size test comes first because the subtraction would wrap round for a text shorter than
    // the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// `reason` with its one %s (if any) replaced by `detail`.
std::string Fill(const char* reason, const std::string& detail = {})
{
    std::string text = reason;
    const std::size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, detail);
    return text;
}

std::string Octal(unsigned mode)
{
    // Four digits from the highest down, so 0755 gives "0755" and 01777 gives "1777".
    std::string digits;
    for (int shift = 9; shift >= 0; shift -= 3)
        digits += static_cast<char>('0' + ((mode >> shift) & 7u));
    return digits;
}

std::string Refused(const std::string& folder, const std::string& reason)
{
    return folder + ": " + reason;
}

// An unset, empty or relative value gives an empty string, which callers treat as "not set".
std::string AbsoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

std::string HomeFolder()
{
    std::string home = AbsoluteVariable("HOME");
    if (!home.empty())
        return home;
    // The strings of the entry lie in this buffer, so pw_dir is copied into `home` before the
    // buffer goes away.
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        home = found->pw_dir;
    return home;
}

// A folder to try: `path` empty when it cannot be named (no home folder);
// `parent`, when given, is made first.
struct Candidate {
    std::string path;
    std::string parent;

    std::string Shown() const { return path.empty() ? std::string("~/.cache/spectrel") : path; }
};

Candidate FirstFolder()
{
    const std::string runtime = AbsoluteVariable("XDG_RUNTIME_DIR");
    if (!runtime.empty())
        return {runtime + "/spectrel", {}};
    // With an error code the lookup reports a missing or unusable temp folder instead of throwing,
    // and /tmp then stands in.
    std::error_code error;
    std::string temp = std::filesystem::temp_directory_path(error).string();
    if (error || temp.empty())
        temp = "/tmp";
    // The temp folder is shared, so the user id keeps users apart: uid 1000 gets
    // /tmp/spectrel-1000.
    return {temp + "/spectrel-" + std::to_string(::getuid()), {}};
}

Candidate CacheFolder()
{
    std::string cache = AbsoluteVariable("XDG_CACHE_HOME");
    if (cache.empty()) {
        const std::string home = HomeFolder();
        if (home.empty())
            return {};
        cache = home + "/.cache";
    }
    // The cache folder is handed over as parent because mkdir makes one level only.
    return {cache + "/spectrel", cache};
}

std::vector<Candidate> Candidates()
{
    return {FirstFolder(), CacheFolder()};
}

// Empty when the folder that `info` describes can be used.
std::string ProblemOfFolder(const std::string& folder, const struct stat& info)
{
    // A link would fail the next test too; testing it first gives the more exact reason. This
    // relies on `info` coming from lstat.
    if (S_ISLNK(info.st_mode))
        return why::kLink;
    if (!S_ISDIR(info.st_mode))
        return why::kNotFolder;
    if (info.st_uid != ::getuid())
        return why::kForeign;
    // Only the nine permission bits decide, so 02700 passes, while the message shows the special
    // bits as well: 01777 is reported as "1777".
    if ((info.st_mode & 0777) != 0700)
        return Fill(why::kMode, Octal(info.st_mode & 07777));
    // Mode 0700 does not prove that writing works, for example on a read-only file system, so the
    // kernel is asked, for the effective user.
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return Fill(why::kNotWritable, std::strerror(errno));
    return {};
}

// Empty when the folder, made when missing, can be used. A missing
// `parent` is made first, 0700 as a user's cache folder is made.
std::string ProblemOf(const std::string& folder, const std::string& parent)
{
    // Tested before anything is made, so a folder that is too long leaves nothing on the disk.
    if (folder.size() > kMaxFolderBytes)
        return Fill(why::kTooLong,
                    std::to_string(folder.size()) + " bytes, at most " + std::to_string(kMaxFolderBytes));
    // The result is not needed: the parent usually exists, and if it could not be made, the next
    // mkdir fails and supplies the reason.
    if (!parent.empty())
        ::mkdir(parent.c_str(), 0700);
    // Making first and examining afterwards leaves no gap between a test for existence and the
    // creation. EEXIST is no failure yet, since whatever holds the name is examined below.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return Fill(why::kNotMade, std::strerror(errno));
    struct stat info {};
    // stat would follow a link and describe its target, so a link planted under this name would
    // pass unnoticed.
    if (::lstat(folder.c_str(), &info) != 0)
        return Fill(why::kNotExamined, std::strerror(errno));
    return ProblemOfFolder(folder, info);
}

}  // namespace

std::vector<std::string> CandidateFolders()
{
    std::vector<std::string> folders;
    // These texts are for display: a candidate without a path appears as "~/.cache/spectrel",
    // which system calls would not expand.
    for (const Candidate& candidate : Candidates())
        folders.push_back(candidate.Shown());
    return folders;
}

FolderChoice ChooseFolder()
{
    FolderChoice choice;
    // Stops at the first usable folder, so later candidates are not created. Refusals gathered
    // before it stay in the result even on success.
    for (const Candidate& candidate : Candidates()) {
        const std::string problem =
            candidate.path.empty() ? std::string(why::kNoHome) : ProblemOf(candidate.path, candidate.parent);
        if (problem.empty()) {
            choice.folder = candidate.path;
            return choice;
        }
        choice.refused.push_back(Refused(candidate.Shown(), problem));
    }
    return choice;
}

std::string Refusals(const FolderChoice& choice)
{
    std::string text;
    for (const std::string& refusal : choice.refused)
        text += (text.empty() ? "" : "; ") + refusal;
    return text;
}

bool EnsurePrivateFolder(const std::string& folder, std::string& error)
{
    // No parent is passed, so a folder whose parent is missing is refused with mkdir's reason.
    // `error` is left alone on success.
    const std::string problem = ProblemOf(folder, {});
    if (problem.empty())
        return true;
    error = Refused(folder, problem);
    return false;
}

std::string InstanceSocketPath(const std::string& folder, long pid)
{
    return folder + "/" + std::to_string(pid) + kSocketSuffix;
}

std::vector<std::string> ListInstanceSockets(const std::string& folder)
{
    std::vector<std::string> sockets;
    std::error_code error;
    // A folder that cannot be opened gives an empty list through `error` rather than an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string path = entry.path().string();
        if (EndsWith(path, kSocketSuffix) && entry.is_socket(error))
            sockets.push_back(path);
    }
    // The order is that of text, not of numbers: 1000.sock comes before 999.sock.
    std::sort(sockets.begin(), sockets.end());
    return sockets;
}

void RemoveStaleSockets(const std::string& folder)
{
    for (const std::string& socket : ListInstanceSockets(folder)) {
        const std::string name = std::filesystem::path(socket).stem().string();
        char* end = nullptr;
        const long pid = std::strtol(name.c_str(), &end, 10);
        // Signal 0 delivers nothing and only asks whether the process exists. ESRCH alone proves
        // it gone; EPERM means it lives under another user, so its socket stays. The pid must be
        // positive because kill takes 0 and negative values as process groups, and a name such as
        // "12a" is left alone.
        if (pid > 0 && end && *end == '\0' && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            ::unlink(socket.c_str());
    }
}

bool PeerIsSameUser(int fd)
{
    struct ucred peer {};
    socklen_t size = sizeof peer;
    // A failed query counts as a stranger. The kernel recorded these credentials when the
    // connection was made, so the peer cannot choose them.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer)
        return false;
    return peer.uid == ::getuid();
}

}  // namespace spectrel::conversation
