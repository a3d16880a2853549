/*
 * Builds the SVG text by appending elements to one string. Later elements paint over earlier ones,
 * so the order of the calls is the stacking order: page, grid and frame, data lines, legend.
 * Coordinates arrive already laid out in the figure; only small offsets for tick marks and text
 * are added here. The data lines and their markers refer to the clip path by its id, so the
 * definition near the start and those references must keep the same name.
 */
#include "svg_writer.h"

#include "framework/base/desktop/xml_text.h"

#include <cstdio>
#include <utility>

namespace {

constexpr const char* kGridColor = "#e4e4e4";
constexpr const char* kFontFamily = "DejaVu Sans, Arial, Helvetica, sans-serif";

// Rounds to one decimal, so 12.34 becomes "12.3". snprintf takes the decimal sign from the C
// locale, and SVG needs a period there.
std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

class SvgText {
public:
    void Line(const std::string& text) { m_text.append(text).push_back('\n'); }
    std::string& Text() { return m_text; }

    void Segment(double x1, double y1, double x2, double y2, const char* color, double width)
    {
        Line("<line x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" + Number(x2) + "\" y2=\"" + Number(y2) +
             "\" stroke=\"" + color + "\" stroke-width=\"" + Number(width) + "\"/>");
    }

    // `anchor`: start, middle or end; `extra`: further attributes.
    void Label(double x, double y, const std::string& text, const char* anchor, double size,
               const std::string& extra = {})
    {
        // Only the text is escaped. `anchor` and `extra` go in as they are, and `extra` must begin
        // with a space to stay apart from the attribute before it.
        Line("<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" text-anchor=\"" + anchor + "\" font-size=\"" +
             Number(size) + "\"" + extra + ">" + spectrel::EscapeXml(text) + "</text>");
    }

    void Dot(double x, double y, const char* color, double radius = kMarkerRadius)
    {
        Line("<circle cx=\"" + Number(x) + "\" cy=\"" + Number(y) + "\" r=\"" + Number(radius) + "\" fill=\"" + color +
             "\"/>");
    }

private:
    std::string m_text;
};

void WriteAxes(SvgText& svg, const Figure& f)
{
    for (const PlacedTick& tick : f.xTicks) {
        // The grid line goes first so that the tick mark and the frame, drawn later, cover its
        // ends.
        svg.Segment(tick.at, f.top, tick.at, f.bottom, kGridColor, 1);
        svg.Segment(tick.at, f.bottom, tick.at, f.bottom + 5, "#000000", 1);
        svg.Label(tick.at, f.bottom + 5 + kFontSize, tick.label, "middle", kFontSize);
    }
    for (const PlacedTick& tick : f.yTicks) {
        svg.Segment(f.left, tick.at, f.right, tick.at, kGridColor, 1);
        svg.Segment(f.left - 5, tick.at, f.left, tick.at, "#000000", 1);
        // SVG places text by its baseline, so a third of the font size is added to bring the
        // middle of the label to about the height of the tick.
        svg.Label(f.left - 8, tick.at + kFontSize / 3, tick.label, "end", kFontSize);
    }
    svg.Line("<rect x=\"" + Number(f.left) + "\" y=\"" + Number(f.top) + "\" width=\"" + Number(f.right - f.left) +
             "\" height=\"" + Number(f.bottom - f.top) + "\" fill=\"none\" stroke=\"#000000\"/>");
    const double middleX = (f.left + f.right) / 2;
    const double middleY = (f.top + f.bottom) / 2;
    svg.Label(middleX, f.bottom + 5 + 2.6 * kFontSize, f.xLabel, "middle", kFontSize);
    // The turn is about the label's own anchor point, so the text stays centred on the height of
    // the frame and reads upwards.
    svg.Label(18, middleY, f.yLabel, "middle", kFontSize, " transform=\"rotate(-90 18 " + Number(middleY) + ")\"");
    if (!f.title.empty())
        svg.Label(middleX, f.top - 14, f.title, "middle", kTitleFontSize, " font-weight=\"bold\"");
}

void WriteLine(SvgText& svg, const FigureLine& line)
{
    std::string& text = svg.Text();
    text += "<polyline clip-path=\"url(#plot)\" fill=\"none\" stroke=\"";
    text += line.color;
    text += "\" stroke-width=\"" + Number(line.width) + "\" stroke-linejoin=\"round\" points=\"";
    for (const FigurePoint& point : line.points)
        text.append(Number(point.x)).append(",").append(Number(point.y)).append(" ");
    // Drops the space after the last point. Without points the last character is the quote that
    // opens the attribute, which must stay.
    if (!line.points.empty())
        text.pop_back();
    text += "\"/>\n";
    if (!line.markers)
        return;
    // The group carries the clip path for all its markers, so a marker at the edge of the plot is
    // cut there.
    svg.Line("<g clip-path=\"url(#plot)\">");
    for (const FigurePoint& point : line.points)
        svg.Dot(point.x, point.y, line.color);
    svg.Line("</g>");
}

void WriteLegend(SvgText& svg, const Figure& f)
{
    const double scale = f.legendScale;
    svg.Line("<rect x=\"" + Number(f.legendLeft) + "\" y=\"" + Number(f.legendTop) + "\" width=\"" +
             Number(f.legendWidth) + "\" height=\"" + Number(f.legendHeight) +
             "\" fill=\"#ffffff\" fill-opacity=\"0.85\" stroke=\"#999999\"/>");
    // rowY is the middle of a row, not its top: the sample and its marker lie on it, and the text
    // baseline is set a little below it.
    double rowY = f.legendTop + (kLegendInset + kLegendRow / 2) * scale;
    for (const FigureLine& line : f.lines) {
        const double sampleLeft = f.legendLeft + kLegendInset * scale;
        svg.Segment(sampleLeft, rowY, sampleLeft + kLegendSample * scale, rowY, line.color, (line.width + 1) * scale);
        if (line.markers)
            svg.Dot(sampleLeft + kLegendSample * scale / 2, rowY, line.color, kMarkerRadius * scale);
        svg.Label(sampleLeft + (kLegendSample + kLegendGap) * scale, rowY + kFontSize * scale / 3,
                  f.shortLegend ? line.shortLegend : line.legend, "start", kFontSize * scale);
        rowY += kLegendRow * scale;
    }
}

}  // namespace

std::string SvgDocument(const Figure& f)
{
    SvgText svg;
    svg.Line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    svg.Line("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(f.width) + "\" height=\"" +
             std::to_string(f.height) + "\" viewBox=\"0 0 " + std::to_string(f.width) + " " + std::to_string(f.height) +
             "\" font-family=\"" + kFontFamily + "\">");
    svg.Line("<defs><clipPath id=\"plot\"><rect x=\"" + Number(f.left) + "\" y=\"" + Number(f.top) + "\" width=\"" +
             Number(f.right - f.left) + "\" height=\"" + Number(f.bottom - f.top) + "\"/></clipPath></defs>");
    svg.Line("<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>");
    WriteAxes(svg, f);
    for (const FigureLine& line : f.lines)
        WriteLine(svg, line);
    WriteLegend(svg, f);
    svg.Line("</svg>");
    // Text() returns a reference, so a plain return would copy the whole document.
    return std::move(svg.Text());
}
