// The figures: SVG that XML readers take, lines bounded by the figure's
// width however long the spectrum, PNG of the asked size.

#include "figure.h"
#include "generated_spectrum.h"
#include "png_image.h"
#include "file_reading.h"
#include "svg_writer.h"

#include "cmemfile.h"

#include <QImage>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SvgShape {
    bool wellFormed = false;
    std::string error;
    std::vector<std::size_t> polylinePoints;  // per polyline
    std::size_t circles = 0;
    std::vector<std::string> texts;
};

SvgShape ReadSvg(const std::string& svg)
{
    SvgShape shape;
    QXmlStreamReader xml(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QStringLiteral("polyline")) {
            const QString points = xml.attributes().value(QStringLiteral("points")).toString();
            shape.polylinePoints.push_back(
                static_cast<std::size_t>(points.split(QLatin1Char(' '), Qt::SkipEmptyParts).size()));
        } else if (xml.name() == QStringLiteral("circle")) {
            ++shape.circles;
        } else if (xml.name() == QStringLiteral("text")) {
            shape.texts.push_back(xml.readElementText().toStdString());
        }
    }
    shape.wellFormed = !xml.hasError();
    shape.error = xml.errorString().toStdString();
    return shape;
}

bool HasText(const SvgShape& shape, const std::string& text)
{
    return std::find(shape.texts.begin(), shape.texts.end(), text) != shape.texts.end();
}

int Columns(const Figure& figure)
{
    return static_cast<int>(std::ceil(figure.right - figure.left));
}

// 46 million data lines, the size of a 1 GB export: the whole line comes
// to the smallest and largest ordinate per pixel column, two points each.
TEST(PlotFigure, AHugeSpectrumDrawsAtMostTwoPointsPerColumn)
{
    constexpr std::uint64_t kPoints = 46'000'000;
    CGeneratedSpectrum file(kPoints);
    ReadingRequest request;
    request.keepEvery = 16;
    const SpectrumReading reading = ReadSpectrum(file, request);
    ASSERT_EQ(reading.all.Count(), kPoints);
    EXPECT_EQ(reading.kept.Count(), kPoints / 16);
    EXPECT_EQ(reading.unreadable, 0u);

    const Figure figure = LayOutFigure({{&reading, "huge.asc"}}, 16, 1000, 600);
    const SvgShape svg = ReadSvg(SvgDocument(figure));
    ASSERT_TRUE(svg.wellFormed) << svg.error;
    const auto columns = static_cast<std::size_t>(Columns(figure));
    ASSERT_EQ(svg.polylinePoints.size(), 2u);
    // Every column holds points, and none is flat at this density.
    EXPECT_EQ(svg.polylinePoints[0], 2 * columns);
    EXPECT_EQ(svg.polylinePoints[1], 2 * columns);
    EXPECT_EQ(svg.circles, 0u) << "markers too dense to tell apart are left out";
    EXPECT_TRUE(HasText(svg, "all 46000000 points"));
    EXPECT_TRUE(HasText(svg, "every 16th: 2875000 points"));
    EXPECT_TRUE(HasText(svg, "Wavenumber (cm⁻¹)"));
    EXPECT_TRUE(HasText(svg, "Generated"));
}

SpectrumReading ReadText(const std::string& bytes, int keepEvery)
{
    CMemFile file(bytes);
    ReadingRequest request;
    request.keepEvery = keepEvery;
    return ReadSpectrum(file, request);
}

std::string Peaks(int points, const std::string& header = {})
{
    std::string text = header + "#DATA\n";
    for (int i = 0; i < points; ++i)
        text += std::to_string(4000 - 2 * i) + " " + std::to_string(50 + (i % 40 == 0 ? 30 : i % 7)) + "\n";
    return text;
}

// A small spectrum is drawn point for point, with markers at its kept points.
TEST(PlotFigure, ASmallSpectrumKeepsItsPointsAndNamesItsAxes)
{
    const SpectrumReading reading = ReadText(Peaks(300, "##TITLE=A <b>&amp; \"film\"\n"), 8);
    const Figure figure = LayOutFigure({{&reading, "small.asc"}}, 8, 800, 500);
    const SvgShape svg = ReadSvg(SvgDocument(figure));
    ASSERT_TRUE(svg.wellFormed) << svg.error;
    ASSERT_EQ(svg.polylinePoints.size(), 2u);
    EXPECT_EQ(svg.polylinePoints[0], 300u);
    EXPECT_EQ(svg.polylinePoints[1], 38u);
    EXPECT_EQ(svg.circles, 38u + 1) << "one per kept point and one in the legend";
    EXPECT_TRUE(HasText(svg, "A <b>&amp; \"film\""));
    EXPECT_TRUE(HasText(svg, "Transmittance (%)"));
    EXPECT_TRUE(HasText(svg, "every 8th: 38 points"));
    // Wavenumber falls to the right: the lowest tick is the rightmost.
    ASSERT_GE(figure.xTicks.size(), 2u);
    EXPECT_LT(std::stod(figure.xTicks.front().label), std::stod(figure.xTicks.back().label));
    EXPECT_GT(figure.xTicks.front().at, figure.xTicks.back().at);
}

TEST(PlotFigure, OverlaidSpectraEachHaveTheirLines)
{
    const SpectrumReading first = ReadText(Peaks(100), 4);
    const SpectrumReading second = ReadText(Peaks(250), 4);
    const Figure figure = LayOutFigure({{&first, "a.asc"}, {&second, "b.asc"}}, 4, 900, 500);
    const SvgShape svg = ReadSvg(SvgDocument(figure));
    ASSERT_TRUE(svg.wellFormed) << svg.error;
    EXPECT_EQ(svg.polylinePoints, (std::vector<std::size_t> {100, 25, 250, 63}));
    EXPECT_TRUE(HasText(svg, "a.asc: all 100 points"));
    EXPECT_TRUE(HasText(svg, "b.asc: every 4th: 63 points"));
    EXPECT_NE(figure.lines[0].color, figure.lines[2].color);
}

// A %T spectrum: its baseline near 96% runs along the top of the plot, its
// bands dip from it.
std::string Transmittance(int points)
{
    std::string text = "##YUNITS=%T\n#DATA\n";
    for (int i = 0; i < points; ++i) {
        const int x = 4000 - 2 * i;
        const int dip = (x > 2900 && x < 3100) || (x > 1500 && x < 1700) || x < 800 ? 50 : 0;
        text += std::to_string(x) + " " + std::to_string(96 - dip - i % 3) + "\n";
    }
    return text;
}

std::vector<const std::vector<PlotPoint>*> LinesOf(const Figure& figure)
{
    std::vector<const std::vector<PlotPoint>*> lines;
    for (const FigureLine& line : figure.lines)
        lines.push_back(&line.points);
    return lines;
}

const std::pair<int, int> kSizes[] = {{200, 200}, {300, 200}, {1000, 600}, {200, 1000}, {4000, 300}, {640, 480}};

// The legend sits where it hides no data when there is such a spot (not
// over a %T spectrum's baseline at the upper left), and inside the plot
// at every size, however many inputs it names.
TEST(PlotFigure, TheLegendCoversNoDataAndStaysInsideThePlot)
{
    const SpectrumReading transmittance = ReadText(Transmittance(1800), 16);
    // Over an absorbance spectrum's baseline along the bottom, the %T one's
    // along the top: the free room between them.
    std::string lowBytes = "##YUNITS=ABSORBANCE\n#DATA\n";
    for (int i = 0; i < 1800; ++i)
        lowBytes += std::to_string(4000 - 2 * i) + " " + std::to_string(i % 5) + "\n";
    const SpectrumReading low = ReadText(lowBytes, 16);
    for (const std::vector<FigureInput>& inputs :
         {std::vector<FigureInput> {{&transmittance, "film.asc"}},
          std::vector<FigureInput> {{&low, "a.asc"}, {&transmittance, "t.asc"}}}) {
        const Figure figure = LayOutFigure(inputs, 16, 1000, 600);
        const PlotBox legend {figure.legendLeft, figure.legendTop, figure.legendLeft + figure.legendWidth,
                              figure.legendTop + figure.legendHeight};
        EXPECT_EQ(CoveredSegments(legend, LinesOf(figure)), 0u)
            << inputs.size() << " inputs: legend at " << figure.legendLeft << ", " << figure.legendTop;
    }

    const SpectrumReading peaks = ReadText(Peaks(300), 4);
    std::vector<FigureInput> six;
    for (const char* name : {"a-long-file-name.asc", "b.asc", "c.asc", "d.asc", "e.asc", "f.asc"})
        six.push_back({&peaks, name});
    for (const std::vector<FigureInput>& inputs :
         {std::vector<FigureInput> {{&transmittance, "film.asc"}}, std::vector<FigureInput> {six}})
        for (const auto& [width, height] : kSizes) {
            const Figure f = LayOutFigure(inputs, 16, width, height);
            SCOPED_TRACE(std::to_string(inputs.size()) + " inputs at " + std::to_string(width) + "x" +
                         std::to_string(height));
            EXPECT_GE(f.legendLeft, f.left);
            EXPECT_GE(f.legendTop, f.top);
            EXPECT_LE(f.legendLeft + f.legendWidth, f.right);
            EXPECT_LE(f.legendTop + f.legendHeight, f.bottom);
            // Its texts, at the size they are drawn, fit in its box.
            std::size_t widest = 0;
            for (const FigureLine& line : f.lines)
                widest = std::max(widest, (f.shortLegend ? line.shortLegend : line.legend).size());
            EXPECT_LE(
                (kLegendInset + kLegendSample + kLegendGap + static_cast<double>(widest) * kCharWidth * kFontSize) *
                    f.legendScale,
                f.legendWidth);
        }
}

// Neighbouring tick labels stand apart on both axes at every size, and
// each axis keeps at least two ticks.
TEST(PlotFigure, TickLabelsNeverRunTogether)
{
    const SpectrumReading reading = ReadText(Peaks(1800), 16);
    for (const auto& [width, height] : kSizes) {
        const Figure f = LayOutFigure({{&reading, "film.asc"}}, 16, width, height);
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        EXPECT_GE(f.xTicks.size(), 2u);
        EXPECT_GE(f.yTicks.size(), 2u);
        auto labelWidth = [](const PlacedTick& tick) {
            return static_cast<double>(tick.label.size()) * kCharWidth * kFontSize;
        };
        for (std::size_t i = 1; i < f.xTicks.size(); ++i)
            EXPECT_GE(std::abs(f.xTicks[i].at - f.xTicks[i - 1].at),
                      (labelWidth(f.xTicks[i]) + labelWidth(f.xTicks[i - 1])) / 2 + 4)
                << f.xTicks[i - 1].label << " and " << f.xTicks[i].label;
        for (std::size_t i = 1; i < f.yTicks.size(); ++i)
            EXPECT_GE(std::abs(f.yTicks[i].at - f.yTicks[i - 1].at), kFontSize + 2)
                << f.yTicks[i - 1].label << " and " << f.yTicks[i].label;
    }
}

// Spectra in different units on one axis: the axis names them all.
TEST(PlotFigure, AnOverlayOfDifferentUnitsSaysSoOnTheAxis)
{
    const SpectrumReading absorbance = ReadText(Peaks(100, "##YUNITS=ABSORBANCE\n"), 4);
    const SpectrumReading alsoAbsorbance = ReadText(Peaks(120, "##YUNITS=ABSORBANCE\n"), 4);
    const SpectrumReading transmittance = ReadText(Peaks(100, "##YUNITS=%T\n"), 4);
    const Figure mixed = LayOutFigure({{&absorbance, "a.asc"}, {&transmittance, "t.asc"}}, 4, 900, 500);
    EXPECT_EQ(mixed.yLabel, "Mixed units: Absorbance | Transmittance (%)");
    const Figure same = LayOutFigure({{&absorbance, "a.asc"}, {&alsoAbsorbance, "b.asc"}}, 4, 900, 500);
    EXPECT_EQ(same.yLabel, "Absorbance");
    const SpectrumReading micrometres = ReadText(Peaks(100, "##XUNITS=MICROMETERS\n##YUNITS=%T\n"), 4);
    const Figure x = LayOutFigure({{&transmittance, "t.asc"}, {&micrometres, "m.asc"}}, 4, 900, 500);
    EXPECT_NE(x.xLabel.find("Mixed units: "), std::string::npos) << x.xLabel;
    EXPECT_EQ(x.yLabel, "Transmittance (%)");
}

TEST(PlotFigure, PngDecodesAtTheAskedSize)
{
    const SpectrumReading reading = ReadText(Peaks(500, "##TITLE=Film\n"), 16);
    const std::pair<int, int> sizes[] = {{1000, 600}, {640, 480}, {333, 1201}};
    for (const auto& [width, height] : sizes) {
        const std::string png = PngImage(LayOutFigure({{&reading, "film.asc"}}, 16, width, height));
        ASSERT_FALSE(png.empty());
        QImage image;
        ASSERT_TRUE(
            image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG"));
        EXPECT_EQ(image.width(), width);
        EXPECT_EQ(image.height(), height);
        // The whole line is drawn in its blue, not a blank page.
        int blue = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                blue += pixel.blue() > pixel.red() + 60 ? 1 : 0;
            }
        EXPECT_GT(blue, 300) << width << "x" << height;
    }
}

}  // namespace
