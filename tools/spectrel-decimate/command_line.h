#pragma once
// The converter's command line:
//   spectrel-decimate [-n N] INPUT             to standard output
//   spectrel-decimate [-n N] -o OUTPUT INPUT   to the file OUTPUT
//   spectrel-decimate [-n N] -d DIR INPUT...   each INPUT to DIR/<file name>
// -j N converts on N threads (several inputs of -d side by side, or one
// large input in chunks).
// INPUT "-" is standard input; "--" ends the options.

#include "framework/base/cstring.h"

#include <string>
#include <string_view>
#include <vector>

struct DecimateOptions {
    enum class Action { convert, help, version };

    Action action = Action::convert;
    int keepEvery = 16;
    int jobs = 0;    // -j; 0: the machine's threads (DefaultThreadCount)
    CString output;  // -o; empty: standard output
    CString folder;  // -d
    std::vector<CString> inputs;
};

struct ParsedCommandLine {
    DecimateOptions options;
    std::string error;  // what is wrong; empty when the command line is good
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The -j value: a whole number from 1 up.
std::string ParseJobs(std::string_view text, int& jobs);

const char* UsageText();
