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
        // The program outlives whoever reads spectrel-shell's output: a
        // write to a pipe closed since would end it with SIGPIPE.
        const int devNull = ::open("/dev/null", O_RDWR);
        if (devNull >= 0)
            for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
                ::dup2(devNull, fd);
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
