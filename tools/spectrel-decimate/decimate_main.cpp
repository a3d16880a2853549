/*
 * Turns a command line into an exit status: a usage error gives 2, help and version print to `out`
 * and give 0, and a conversion gives whatever ConvertAll answers.
 */
#include "decimate_main.h"

#include "command_line.h"
#include "conversion.h"

#include <ostream>

int RunDecimate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, spectrel::FileSystem& files)
{
    const ParsedCommandLine parsed = ParseCommandLine(args);
    // Tested before the action, so a command line with an error converts nothing.
    if (!parsed.error.empty()) {
        err << "spectrel-decimate: " << parsed.error << "\n"
            << "Try 'spectrel-decimate --help'.\n";
        return 2;
    }
    switch (parsed.options.action) {
    case DecimateOptions::Action::help: out << UsageText(); return 0;
    case DecimateOptions::Action::version: out << "spectrel-decimate " << SPECTREL_VERSION << "\n"; return 0;
    case DecimateOptions::Action::convert: break;
    }
    return ConvertAll(parsed.options, err, files);
}
