#pragma once
// The whole plotting tool behind main(): parses the arguments (without the
// program name), reads each input, writes its figure (or one for all with
// --overlay) and prints the --error tables, and answers the exit status
// (0, 1, or 2 for a usage error). Help, version and tables go to `out`,
// messages to `err`; progress to standard error itself when it is a
// terminal.

#include "figure.h"

#include <iosfwd>
#include <string>
#include <vector>

// Turns a figure into the bytes of one file format; answers "" when it
// cannot.
struct FigureWriter {
    const char* format;  // "svg", "png"
    std::string (*write)(const Figure& figure);
};

int RunPlot(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const std::vector<FigureWriter>& writers);
