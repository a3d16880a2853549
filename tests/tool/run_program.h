#pragma once
// Runs a program to its end, with standard input read from a file and its
// standard output and error caught.

#include <string>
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
