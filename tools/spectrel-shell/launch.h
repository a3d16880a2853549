#pragma once
// Starting the registered command when no instance answers: the program
// path is run directly (never through a shell) with the one argument
// "/dde", in a session of its own so that it outlives spectrel-shell, with
// its standard input and output on /dev/null.

#include <string>

namespace spectrel::shell {

// False when the program is not an absolute path to an executable file or
// cannot be started.
bool LaunchForConversation(const std::string& programPath);

}  // namespace spectrel::shell
