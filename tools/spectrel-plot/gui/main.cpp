// spectrel-plot: draws FTIR spectra beside their every-N-th copy, to SVG or
// PNG, and tells what thinning loses.

#include "tools/spectrel-plot/plot_main.h"
#include "png_image.h"
#include "tools/spectrel-plot/svg_writer.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::vector<FigureWriter> writers {{"svg", SvgDocument}, {"png", PngImage}};
    const int status = RunPlot(args, std::cout, std::cerr, writers);
    std::cout.flush();
    return status;
}
