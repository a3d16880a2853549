/*
 * Starts a program with its three standard descriptors tied to files, waits for it, and turns its
 * wait status into an exit code or -1. RunProgram chains StartProgram and WaitForProgram, and a
 * failed start passes through both as -1. As output goes to files and not to pipes, a program can
 * write much without anyone reading meanwhile.
 */
#include "run_program.h"

#include "temp_dir.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

pid_t StartProgram(const std::string& program, const std::vector<std::string>& args, const std::string& inPath,
                   const std::string& outPath, const std::string& errPath, OutputMode outMode)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    const int outFlags = O_WRONLY | O_CREAT | (outMode == OutputMode::append ? O_APPEND : O_TRUNC);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), outFlags, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    // These pointers refer to the strings of `program` and `args`, which outlive the spawn call;
    // the list must end with a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const bool started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return started ? pid : -1;
}

int WaitForProgram(pid_t pid, int* signalNumber)
{
    int status = 0;
    // A negative id must not reach waitpid, where -1 means any child. On this path `signalNumber`
    // is left as it was.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return -1;
    if (signalNumber)
        *signalNumber = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& inPath,
                      const std::string& outPath, OutputMode outMode)
{
    const TempDir capture;
    const std::string out = outPath.empty() ? capture / "stdout" : outPath;
    const std::string err = capture / "stderr";
    ProgramRun run;
    run.status = WaitForProgram(StartProgram(program, args, inPath, out, err, outMode));
    // With an `outPath` from the caller, `run.out` stays empty and the caller reads the file.
    if (outPath.empty())
        run.out = ReadBytes(out);
    run.err = ReadBytes(err);
    return run;
}
