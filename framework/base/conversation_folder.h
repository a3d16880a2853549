#pragma once
// Where running instances listen for the shell's conversation: one socket
// per instance, named by its process id, in one folder of the user's own,
//   $XDG_RUNTIME_DIR/spectrel   or, without that variable,
//   <temp folder>/spectrel-<uid>
// The folder is made 0700 when missing and is trusted only when it is a
// real folder (not a link), owned by this user, with no group or other
// permission bits; otherwise nothing is listened on or connected to.

#include <string>
#include <vector>

namespace spectrel::conversation {

// The folder's path (not checked).
std::string SocketFolder();

// Makes the folder when missing and checks it as above. False with a
// reason in `error` when it cannot be trusted.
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
