#pragma once
// The converter's command line:
//   spectrel-decimate [-n N] INPUT             to standard output
//   spectrel-decimate [-n N] -o OUTPUT INPUT   to the file OUTPUT
//   spectrel-decimate [-n N] -d DIR INPUT...   each INPUT to DIR/<file name>
// INPUT "-" is standard input; "--" ends the options.

#include "framework/base/cstring.h"

#include <string>
#include <string_view>
#include <vector>

struct DecimateOptions {
    enum class Action { convert, help, version };

    Action action = Action::convert;
    int keepEvery = 16;
    CString output;  // -o; empty: standard output
    CString folder;  // -d
    std::vector<CString> inputs;
};

struct ParsedCommandLine {
    DecimateOptions options;
    std::string error;  // what is wrong; empty when the command line is good
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

const char* UsageText();
