#include "launch.h"

#include <fcntl.h>
#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

namespace spectrel::shell {

bool LaunchForConversation(const std::string& programPath)
{
    if (programPath.empty() || programPath[0] != '/' || ::access(programPath.c_str(), X_OK) != 0)
        return false;
    // Twice forked: the program is nobody's child here and leaves no zombie.
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::setsid();
        if (::fork() != 0)
            ::_exit(0);
        const int devNull = ::open("/dev/null", O_RDONLY);
        if (devNull >= 0)
            ::dup2(devNull, STDIN_FILENO);
        char dde[] = "/dde";
        std::string program = programPath;
        char* const argv[] = {program.data(), dde, nullptr};
        ::execv(program.c_str(), argv);
        ::_exit(127);
    }
    int status = 0;
    pid_t waited = 0;
    do
        waited = ::waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);
    return waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace spectrel::shell
