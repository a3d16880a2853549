#pragma once
// spectrel-shell's whole run, for main() and for tests.
//
//   spectrel-shell [--entry FILE] open FILE
//   spectrel-shell [--entry FILE] print FILE
//   spectrel-shell [--entry FILE] printto FILE PRINTER DRIVER PORT
//
// Exit status: 0 a running instance acknowledged the request (it carries
// it out on its own from there), or "open" without a file started the
// program; 1 the command line or the registration is wrong; 2 no instance
// took the request (none answered, the started program never answered,
// the execute was not acknowledged, the request is too long for the
// conversation: kMaxCommandChars or more, or no conversation folder can be
// used: then nothing is started).

#include <iosfwd>
#include <string>
#include <vector>

namespace spectrel::shell {

// `arguments` without the program's own name.
int ShellMain(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace spectrel::shell
