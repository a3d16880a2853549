/*
 * Turns the argument words into DecimateOptions in two passes. ReadSwitches looks each switch up
 * in a table whose setters check and store its value; CheckCombination then judges the options as
 * a whole, which has to wait because a switch may follow the inputs it affects. Both passes answer
 * with an error text that is empty on success, and the first fault ends the parse.
 */
#include "command_line.h"

#include "tools/common/keep_every.h"
#include "tools/common/switch_table.h"

#include <algorithm>
#include <array>

namespace {

using Options = DecimateOptions;

std::string SetKeepEvery(Options& options, std::string_view value)
{
    return ParseKeepEvery(value, options.keepEvery);
}

std::string SetJobs(Options& options, std::string_view value)
{
    return ParseJobs(value, options.jobs);
}

std::string SetOutput(Options& options, std::string_view value)
{
    // An empty name is refused because an empty output already stands for standard output, which
    // is also how "-" is stored.
    if (value.empty())
        return "-o needs a file name";
    options.output = CString(value == "-" ? std::string_view() : value);
    return {};
}

std::string SetFolder(Options& options, std::string_view value)
{
    // An empty folder means that -d was not given, so storing one would silently drop the switch.
    if (value.empty())
        return "-d needs a folder name";
    options.folder = CString(value);
    return {};
}

// The size must follow the entries: too small does not compile, too large leaves an entry with a
// null setter.
constexpr std::array<Switch<Options>, 7> kSwitches {{
    {"-n", true, SetKeepEvery},
    {"-j", true, SetJobs},
    {"-o", true, SetOutput},
    {"-d", true, SetFolder},
    {"-h", false, ShowHelp<Options>},
    {"--help", false, ShowHelp<Options>},
    {"--version", false, ShowVersion<Options>},
}};

// The combinations of switches and inputs that make no sense.
std::string CheckCombination(const Options& options)
{
    if (options.inputs.empty())
        return "no INPUT given";
    if (!options.output.IsEmpty() && !options.folder.IsEmpty())
        return "-o and -d cannot be used together";
    if (options.inputs.size() > 1 && options.folder.IsEmpty())
        return "more than one INPUT needs -d DIR";
    // One "-" among named files is enough to refuse the run, as in -d small a.asc -, since each
    // output is named after its input.
    if (!options.folder.IsEmpty())
        for (const CString& input : options.inputs)
            if (input == "-")
                return "standard input ('-') has no file name to write under -d";
    return {};
}

}  // namespace

// Zero is refused here, which keeps jobs == 0 free to mean that no -j was given.
std::string ParseJobs(std::string_view text, int& jobs)
{
    return ParsePositive("-j", text, jobs);
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    ParsedCommandLine result;
    std::vector<std::string_view> given;
    result.error = ReadSwitches(args, kSwitches, result.options, given);
    // Help and version skip this check, so --help alone is good although it names no INPUT.
    if (result.error.empty() && result.options.action == Options::Action::convert)
        result.error = CheckCombination(result.options);
    return result;
}

const char* UsageText()
{
    // The default of 16 for -n repeats the initial value of keepEvery, so the two must change
    // together.
    return "Usage: spectrel-decimate [-n N] [-j J] INPUT\n"
           "       spectrel-decimate [-n N] [-j J] -o OUTPUT INPUT\n"
           "       spectrel-decimate [-n N] [-j J] -d DIR INPUT...\n"
           "\n"
           "Keeps the data lines of FTIR spectrum files (the lines after the first line\n"
           "that begins with \"#DATA\") and writes every N-th of them, each followed by a\n"
           "line feed: the bytes that Spectrel's save writes for the same file and N.\n"
           "\n"
           "  -n N        keep data lines 0, N, 2N, ...; N is a whole number from 1 up\n"
           "              (default 16)\n"
           "  -j J        convert on J threads: the inputs of -d side by side, or one\n"
           "              large input in parts (default: the machine's threads, at\n"
           "              most 16, or SPECTREL_THREADS); -j 1 converts on one thread\n"
           "  -o OUTPUT   write to the file OUTPUT instead of standard output\n"
           "  -d DIR      write each INPUT to DIR (which must exist) under its own file\n"
           "              name; an INPUT is never written over\n"
           "  -h, --help  show this help\n"
           "  --version   show the version\n"
           "  --          end the options: every later argument is an INPUT\n"
           "\n"
           "INPUT '-' reads standard input, OUTPUT '-' writes standard output. Output\n"
           "files are never left half written: a file is replaced or created only by\n"
           "complete output, keeping its permissions; a device or FIFO is written in\n"
           "place.\n"
           "Exit status: 0 when all inputs were converted, 1 when a file could not be read\n"
           "or written (the other inputs are still converted), 2 for a usage error.\n"
           "\n"
           "Examples:\n"
           "  spectrel-decimate -n 4 -o film-4.asc film.asc\n"
           "  spectrel-decimate -d small /data/run-12/*.asc\n"
           "  zcat film.asc.gz | spectrel-decimate -n 32 - | gzip > film-32.asc.gz\n"
           "More in spectrel-decimate(1).\n";
}
