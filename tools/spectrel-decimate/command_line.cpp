#include "command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>

namespace {

using Options = DecimateOptions;
using Apply = std::string (*)(Options& options, std::string_view value);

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
    if (value.empty())
        return "-o needs a file name";
    options.output = CString(value == "-" ? std::string_view() : value);
    return {};
}

std::string SetFolder(Options& options, std::string_view value)
{
    if (value.empty())
        return "-d needs a folder name";
    options.folder = CString(value);
    return {};
}

std::string ShowHelp(Options& options, std::string_view)
{
    options.action = Options::Action::help;
    return {};
}

std::string ShowVersion(Options& options, std::string_view)
{
    options.action = Options::Action::version;
    return {};
}

struct Switch {
    std::string_view name;
    bool takesValue;
    Apply apply;
};

constexpr std::array<Switch, 7> kSwitches {{
    {"-n", true, SetKeepEvery},
    {"-j", true, SetJobs},
    {"-o", true, SetOutput},
    {"-d", true, SetFolder},
    {"-h", false, ShowHelp},
    {"--help", false, ShowHelp},
    {"--version", false, ShowVersion},
}};

const Switch* FindSwitch(std::string_view name)
{
    for (const Switch& entry : kSwitches)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The combinations of switches and inputs that make no sense.
std::string CheckCombination(const Options& options)
{
    if (options.inputs.empty())
        return "no INPUT given";
    if (!options.output.IsEmpty() && !options.folder.IsEmpty())
        return "-o and -d cannot be used together";
    if (options.inputs.size() > 1 && options.folder.IsEmpty())
        return "more than one INPUT needs -d DIR";
    if (!options.folder.IsEmpty())
        for (const CString& input : options.inputs)
            if (input == "-")
                return "standard input ('-') has no file name to write under -d";
    return {};
}

}  // namespace

namespace {

// A whole number from 1 up that fits an int, for the switch `name`.
std::string ParsePositive(std::string_view name, std::string_view text, int& result)
{
    const std::string option(name);
    std::string quoted(1, '\'');
    quoted.append(text).push_back('\'');
    if (text.empty())
        return option + " needs a whole number from 1 up, and its value is empty";
    if (text.front() == '-' && AllDigits(text.substr(1)))
        return option + " must be at least 1, not " + quoted;
    if (!AllDigits(text))
        return option + " takes a whole number from 1 up, not " + quoted;
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > INT_MAX)
        return option + " must be at most " + std::to_string(INT_MAX) + ", not " + quoted;
    if (value < 1)
        return option + " must be at least 1, not " + quoted;
    result = static_cast<int>(value);
    return {};
}

}  // namespace

std::string ParseKeepEvery(std::string_view text, int& keepEvery)
{
    return ParsePositive("-n", text, keepEvery);
}

std::string ParseJobs(std::string_view text, int& jobs)
{
    return ParsePositive("-j", text, jobs);
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    ParsedCommandLine result;
    Options& options = result.options;
    std::vector<std::string_view> given;
    bool switchesEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (switchesEnded || arg == "-" || !arg.starts_with("-")) {
            options.inputs.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            switchesEnded = true;
            continue;
        }
        const Switch* entry = FindSwitch(arg);
        if (!entry) {
            result.error = "unknown option '" + std::string(arg) + "'";
            return result;
        }
        if (std::find(given.begin(), given.end(), entry->name) != given.end()) {
            result.error = std::string(arg) + " is given more than once";
            return result;
        }
        given.push_back(entry->name);
        std::string_view value;
        if (entry->takesValue) {
            if (i + 1 == args.size()) {
                result.error = std::string(arg) + " needs a value";
                return result;
            }
            value = args[++i];
        }
        result.error = entry->apply(options, value);
        if (!result.error.empty() || options.action != Options::Action::convert)
            return result;
    }
    result.error = CheckCombination(options);
    return result;
}

const char* UsageText()
{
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
           "  -d DIR      write each INPUT to DIR under its own file name; an INPUT is\n"
           "              never written over\n"
           "  -h, --help  show this help\n"
           "  --version   show the version\n"
           "\n"
           "INPUT '-' reads standard input, OUTPUT '-' writes standard output. Output\n"
           "files are never left half written: a file is replaced or created only by\n"
           "complete output, keeping its permissions; a device or FIFO is written in\n"
           "place.\n"
           "Exit status: 0 when all inputs were converted, 1 when a file could not be read\n"
           "or written (the other inputs are still converted), 2 for a usage error.\n";
}
