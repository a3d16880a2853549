#include "launch.h"

#include <fcntl.h>
#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

namespace spectrel::shell {

bool Launch(const std::string& programPath, const std::vector<std::string>& arguments)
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
        std::vector<std::string> words {programPath};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execv(programPath.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    pid_t waited = 0;
    do
        waited = ::waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);
    return waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool LaunchForConversation(const std::string& programPath)
{
    return Launch(programPath, {"/dde"});
}

}  // namespace spectrel::shell
