#pragma once
// Starting the registered program: when no instance answers, with the one
// argument "/dde"; from the menu, alone. It is run directly (never through a
// shell), in a session of its own so that it outlives spectrel-shell, with
// its standard input and output on /dev/null.

#include <string>
#include <vector>

namespace spectrel::shell {

// False when the program is not an absolute path to an executable file or
// cannot be started.
bool Launch(const std::string& programPath, const std::vector<std::string>& arguments);
bool LaunchForConversation(const std::string& programPath);

}  // namespace spectrel::shell
