#pragma once
// The plotting tool's command line:
//   spectrel-plot [-n N] [-o OUT] [--format svg|png] [--size WxH]
//                 [--overlay] [--error] INPUT...
// INPUT "-" is standard input; "--" ends the options.

#include <string>
#include <vector>

struct PlotOptions {
    enum class Action { plot, help, version };

    Action action = Action::plot;
    int keepEvery = 16;
    bool keepEveryGiven = false;
    std::string output;          // -o; empty: named after the input
    std::string format = "svg";  // from OUT's ending, else --format
    int width = 1000;
    int height = 600;
    bool overlay = false;
    bool error = false;
    std::vector<std::string> inputs;
};

struct ParsedPlotLine {
    PlotOptions options;
    std::string error;  // what is wrong; empty when the command line is good
};

ParsedPlotLine ParsePlotLine(const std::vector<std::string>& args);

// The intervals --error measures: N alone when -n is given, else 2 to 64.
std::vector<int> LossIntervals(const PlotOptions& options);

// The figure's file for an input: -o OUT when given; else with --overlay
// "overlay.<format>", without it the input's file name with its ending
// replaced by the format's, in the current folder.
std::string FigurePath(const PlotOptions& options, const std::string& input);

const char* PlotUsageText();
