#include "run_program.h"

#include "temp_dir.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& inPath, const std::string& outPath, OutputMode outMode)
{
    const TempDir capture;
    const std::string out = outPath.empty() ? capture / "stdout" : outPath;
    const std::string err = capture / "stderr";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    const int outFlags = O_WRONLY | O_CREAT | (outMode == OutputMode::append ? O_APPEND : O_TRUNC);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), outFlags, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    ProgramRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    if (outPath.empty())
        run.out = ReadBytes(out);
    run.err = ReadBytes(err);
    return run;
}
