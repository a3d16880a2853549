/*
 * Locates and checks the per-user folder of instance sockets, and ties each socket to a process
 * through its file name. SocketFolder only composes a path; EnsurePrivateFolder creates and checks
 * it. RemoveStaleSockets reads back the process id that InstanceSocketPath put in the name.
 */
#include "conversation_folder.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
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

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::string SocketFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An empty or relative value is ignored in favour of the temp folder.
    if (runtime && runtime[0] == '/')
        return std::string(runtime) + "/spectrel";
    std::error_code error;
    std::string temp = std::filesystem::temp_directory_path(error).string();
    if (error || temp.empty())
        temp = "/tmp";
    return temp + "/spectrel-" + std::to_string(::getuid());
}

bool EnsurePrivateFolder(const std::string& folder, std::string& error)
{
    // An existing folder is no error yet; it must pass the same checks as a new one.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = folder + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    // lstat does not follow links, so a link to a folder fails the S_ISDIR test.
    if (::lstat(folder.c_str(), &info) != 0) {
        error = folder + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode))
        error = folder + ": not a folder";
    else if (info.st_uid != ::getuid())
        error = folder + ": owned by another user";
    else if ((info.st_mode & 077) != 0)
        error = folder + ": open to other users";
    else
        return true;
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
    // If the folder cannot be opened, the iterator equals the end and the list is empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string path = entry.path().string();
        if (EndsWith(path, kSocketSuffix) && entry.is_socket(error))
            sockets.push_back(path);
    }
    std::sort(sockets.begin(), sockets.end());
    return sockets;
}

void RemoveStaleSockets(const std::string& folder)
{
    for (const std::string& socket : ListInstanceSockets(folder)) {
        const std::string name = std::filesystem::path(socket).stem().string();
        char* end = nullptr;
        const long pid = std::strtol(name.c_str(), &end, 10);
        // Signal 0 delivers nothing and only tests for the process; EPERM means it exists, so only
        // ESRCH removes the socket. Ids below 1 would address process groups, and a name like
        // "12a" is left alone.
        if (pid > 0 && end && *end == '\0' && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            ::unlink(socket.c_str());
    }
}

bool PeerIsSameUser(int fd)
{
    struct ucred peer {};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer)
        return false;
    return peer.uid == ::getuid();
}

}  // namespace spectrel::conversation
