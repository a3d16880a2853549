#pragma once
// Where running instances listen for the shell's conversation: one socket
// per instance, named by its process id, in one folder of the user's own.
// Instances and spectrel-shell find it the same way, the first of
//   1. $XDG_RUNTIME_DIR/spectrel   or, without that variable,
//      <temp folder>/spectrel-<uid>
//   2. $XDG_CACHE_HOME/spectrel    or, without that variable,
//      ~/.cache/spectrel
// that can be used. Another user can make, link or open the first one in
// the shared temp folder before this user does, and a runtime folder may
// be read-only; the second lies in the user's own home, where nobody else
// can make it first.
//
// A folder is made 0700 when missing (the second with the cache folder
// above it when that is missing) and is used only when it is a real folder (not a link), owned
// by this user, of mode 0700, writable, and short enough that the socket
// of any process id fits a socket address.

#include <cstddef>
#include <string>
#include <vector>

namespace spectrel::conversation {

// The longest folder path that leaves room for "/<pid>.sock" of any
// process id (10 digits) in a socket address (108 bytes with its NUL).
inline constexpr std::size_t kMaxFolderBytes = 91;

struct FolderChoice {
    std::string folder;                // empty when none can be used
    std::vector<std::string> refused;  // "<folder>: <why>" for each passed over
};

// The folders in the order they are tried (not checked).
std::vector<std::string> CandidateFolders();

// The first candidate that can be used, making it when missing.
FolderChoice ChooseFolder();

// The reasons of `choice.refused`, as one line.
std::string Refusals(const FolderChoice& choice);

// Makes the folder when missing and checks it as above. False with
// "<folder>: <why>" in `error` when it cannot be used.
bool EnsurePrivateFolder(const std::string& folder, std::string& error);

// The socket of the instance with process id `pid`.
std::string InstanceSocketPath(const std::string& folder, long pid);

// Removes the sockets of instances whose process is gone (a crash leaves
// its socket behind; it would refuse every connection).
void RemoveStaleSockets(const std::string& folder);

// The instance sockets in `folder`, sorted by name.
std::vector<std::string> ListInstanceSockets(const std::string& folder);

// True when the process at the other end of the connected local socket
// `fd` runs as this process's user (SO_PEERCRED).
bool PeerIsSameUser(int fd);

}  // namespace spectrel::conversation
