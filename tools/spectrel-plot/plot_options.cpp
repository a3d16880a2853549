/*
 * Turns the command line into PlotOptions or an error text, and derives the figure's path and the
 * loss intervals from the options. A table ties each switch to a small setter, which stores its
 * value and answers an error text, empty when the value is good. Setters judge one value by
 * itself; rules that involve several options or the inputs wait until the whole line has been
 * read, because switches may come in any order.
 */
#include "plot_options.h"

#include "tools/common/keep_every.h"
#include "tools/common/switch_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace {

using Options = PlotOptions;

// These names must match the format names of the FigureWriters handed to RunPlot, where the writer
// is looked up by the same text. A name with no writer passes here and fails only when the figure
// is drawn.
constexpr std::array<std::string_view, 2> kFormats {"svg", "png"};
constexpr int kMinSize = 200;
constexpr int kMaxSize = 10000;
constexpr std::array<int, 6> kLossIntervals {2, 4, 8, 16, 32, 64};
constexpr std::string_view kOverlayName = "overlay";
constexpr std::string_view kStandardOutput = "/dev/stdout";

bool KnownFormat(std::string_view format)
{
    return std::find(kFormats.begin(), kFormats.end(), format) != kFormats.end();
}

// The ending of a file name, lower case, without the dot; "" when none.
std::string Ending(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "runs.d/sample" has no ending, while
    // "runs.d/sample.SVG" has "svg".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    std::string ending(path.substr(dot + 1));
    // Only A to Z are changed, by adding 32, so the result does not depend on the locale.
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return ending;
}

std::string SetKeepEvery(Options& options, std::string_view value)
{
    // Kept apart from the value because "-n 16" equals the default and yet narrows --error to that
    // one interval.
    options.keepEveryGiven = true;
    return ParseKeepEvery(value, options.keepEvery);
}

// OUT's ending (.svg, .png) chooses the format; a name without one (such
// as /dev/stdout) leaves it to --format.
std::string SetOutput(Options& options, std::string_view value)
{
    if (value.empty())
        return "-o needs a file name";
    const std::string ending = Ending(value);
    if (!ending.empty() && !KnownFormat(ending))
        return "-o names a figure ending in .svg or .png, not '" + std::string(value) + "'";
    // The device path lets standard output pass as an ordinary file name from here on. It has no
    // ending, so it leaves the format alone.
    options.output = value == "-" ? kStandardOutput : value;
    if (!ending.empty())
        options.format = ending;
    return {};
}

std::string SetFormat(Options& options, std::string_view value)
{
    if (!KnownFormat(value))
        return "--format takes svg or png, not '" + std::string(value) + "'";
    options.format = value;
    return {};
}

bool ReadSide(std::string_view text, int& side)
{
    // from_chars stops at the first character it cannot use, so the end is compared to refuse
    // trailing text, and a number too large for int comes back as an error. The side may be
    // overwritten even when the answer is false; the caller then reports an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
    return AllDigits(text) && error == std::errc() && end == text.data() + text.size() && side >= kMinSize &&
           side <= kMaxSize;
}

std::string SetSize(Options& options, std::string_view value)
{
    // The split is at the first 'x': "1000x600" gives 1000 and 600, while "1000x600x2" leaves
    // "600x2" as the height, which is refused.
    const std::size_t by = value.find('x');
    if (by == std::string_view::npos || !ReadSide(value.substr(0, by), options.width) ||
        !ReadSide(value.substr(by + 1), options.height))
        return "--size takes WIDTHxHEIGHT in pixels, each from " + std::to_string(kMinSize) + " to " +
               std::to_string(kMaxSize) + ", not '" + std::string(value) + "'";
    return {};
}

std::string SetOverlay(Options& options, std::string_view)
{
    options.overlay = true;
    return {};
}

std::string SetError(Options& options, std::string_view)
{
    options.error = true;
    return {};
}

// Each entry holds the switch's name, whether it takes a value, and its handler. Handlers share
// one signature, so those without a value ignore their second parameter. The count is written out
// and must be raised when a switch is added.
constexpr std::array<Switch<Options>, 9> kSwitches {{
    {"-n", true, SetKeepEvery},
    {"-o", true, SetOutput},
    {"--format", true, SetFormat},
    {"--size", true, SetSize},
    {"--overlay", false, SetOverlay},
    {"--error", false, SetError},
    {"-h", false, ShowHelp<Options>},
    {"--help", false, ShowHelp<Options>},
    {"--version", false, ShowVersion<Options>},
}};

std::string CheckCombination(const Options& options)
{
    if (options.inputs.empty())
        return "no INPUT given";
    // Without --overlay each input gets its own figure, and with a single name each would replace
    // the one before it.
    if (!options.output.empty() && options.inputs.size() > 1 && !options.overlay)
        return "-o names one figure: give one INPUT, or --overlay";
    // Figures are named after their inputs only in this case. With --overlay the name is fixed,
    // and with -o it is given, so '-' is fine in both.
    if (options.output.empty() && !options.overlay)
        for (const std::string& input : options.inputs)
            if (input == "-")
                return "standard input ('-') has no file name to name its figure after: give -o OUT";
    return {};
}

}  // namespace

ParsedPlotLine ParsePlotLine(const std::vector<std::string>& args)
{
    ParsedPlotLine result;
    Options& options = result.options;
    std::vector<std::string_view> given;
    result.error = ReadSwitches(args, kSwitches, options, given);
    // Help and version leave before the combination checks, so "--help" alone is not refused for
    // having no INPUT.
    if (!result.error.empty() || options.action != Options::Action::plot)
        return result;
    const bool formatGiven = std::find(given.begin(), given.end(), "--format") != given.end();
    const std::string ending = Ending(options.output);
    if (formatGiven && !ending.empty() && ending != options.format)
        result.error = "--format " + options.format + " does not match -o " + options.output;
    else
        result.error = CheckCombination(options);
    return result;
}

std::vector<int> LossIntervals(const PlotOptions& options)
{
    // An explicit -n measures just the interval that the figure shows; otherwise the whole
    // standard list is measured.
    if (options.keepEveryGiven)
        return {options.keepEvery};
    return {kLossIntervals.begin(), kLossIntervals.end()};
}

std::string FigurePath(const PlotOptions& options, const std::string& input)
{
    if (!options.output.empty())
        return options.output;
    // With no slash, rfind answers npos, and npos + 1 wraps round to 0, so the whole name is kept.
    // "data/sample.asc" becomes "sample.asc", then "sample", and in the end "sample.svg".
    std::string name = options.overlay ? std::string(kOverlayName) : input.substr(input.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    // Only the last ending goes, so "a.b.asc" gives "a.b.svg". A leading dot is not taken for an
    // ending: ".asc" gives ".asc.svg", not a bare ".svg".
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name + "." + options.format;
}

const char* PlotUsageText()
{
    // The defaults and lists in this text are typed out, not taken from the code, so a change to
    // the PlotOptions defaults, kFormats or kLossIntervals has to be repeated here.
    return "Usage: spectrel-plot [-n N] [-o OUT] [--format svg|png] [--size WxH]\n"
           "                     [--overlay] [--error] INPUT...\n"
           "\n"
           "Draws each FTIR spectrum file as wavenumber (falling to the right) against\n"
           "its ordinate: the whole spectrum as one line, and the every-N-th data lines\n"
           "that Spectrel's save keeps as markers joined by a second line, so that what\n"
           "thinning loses shows where the two lines part. Data lines are the lines\n"
           "after the first line that begins with \"#DATA\"; each is read as two numbers\n"
           "(wavenumber, ordinate) with a decimal point, separated by blanks, a tab, a\n"
           "comma or a semicolon. Other lines are counted and passed over; blank lines\n"
           "are passed over silently.\n"
           "\n"
           "  -n N          keep data lines 0, N, 2N, ...; N from 1 up (default 16)\n"
           "  -o OUT        write the figure to OUT ('-': standard output); its ending\n"
           "                .svg or .png chooses the format. Without -o each INPUT's\n"
           "                figure goes to the current folder under the INPUT's file\n"
           "                name with its ending replaced (sample.asc: sample.svg),\n"
           "                and with --overlay to overlay.svg\n"
           "  --format F    svg (the default) or png: the format of figures whose\n"
           "                name has no ending\n"
           "  --size WxH    the figure's size in pixels (default 1000x600)\n"
           "  --overlay     all INPUTs in one figure\n"
           "  --error       also print, per N (2, 4, 8, 16, 32, 64, or the -n given),\n"
           "                the points kept, the largest and the root-mean-square\n"
           "                difference between the whole spectrum and the straight line\n"
           "                through the kept points, in the ordinate's units and as a\n"
           "                share of its range, and the wavenumber of the largest\n"
           "  -h, --help    show this help\n"
           "  --version     show the version\n"
           "\n"
           "Axis labels come from the header's ##XUNITS, ##YUNITS and ##TITLE lines when\n"
           "present. INPUT '-' reads standard input (then give -o). A figure is never\n"
           "left half written, and an INPUT is never written over. Progress shows on\n"
           "standard error when it is a terminal and the work takes over a second.\n"
           "Exit status: 0 when every INPUT was plotted, 1 when one could not be read,\n"
           "had no data line that reads as two numbers, or its figure could not be\n"
           "written (the others are still plotted), 2 for a usage error.\n";
}
