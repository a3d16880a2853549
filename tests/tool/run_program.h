#pragma once
// Runs a program to its end, with standard input read from a file and its
// standard output and error caught.

#include <string>
#include <sys/types.h>
#include <vector>

struct ProgramRun {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
};

// `outPath` is where standard output goes ("" for a file of its own, read
// back into `out`), appended to or replaced; standard error is always
// caught.
enum class OutputMode { replace, append };
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& inPath = "/dev/null", const std::string& outPath = "",
                      OutputMode outMode = OutputMode::replace);

// Starts a program without waiting for it: standard input from `inPath`,
// standard output and error to the files `outPath` and `errPath` (replaced).
// Answers its process id, or -1.
pid_t StartProgram(const std::string& program, const std::vector<std::string>& args, const std::string& inPath,
                   const std::string& outPath, const std::string& errPath, OutputMode outMode = OutputMode::replace);

// Waits for a started program; answers how it ended: the exit status, or
// -1 when it did not exit normally (then `signalNumber`, when given, is the
// signal that ended it).
int WaitForProgram(pid_t pid, int* signalNumber = nullptr);
