// Runs of pixels set through PixelColumns onto a white area give the
// pixels that the painter's own one-pixel-wide rectangles give: long runs
// (set row by row) and short ones (set down their columns), a later colour
// over an earlier one, runs cut to the area, a frame on the area's edge
// pixels kept under the runs; after its one flush it takes no more runs,
// and the painter draws them, over what the flush drew.

#include "app/pixel_columns.h"
#include "app/pixel_rows.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <variant>
#include <vector>

namespace {

const QRectF kArea(10, 20, 301, 200);  // 301: a column past the last step of four
const QColor kBlue("#1f77b4");
const QColor kOrange("#ff7f0e");

struct Stroke {
    int column;  // from the area's left
    double top;  // rows from the area's top, may lie outside it
    double bottom;
    QColor color;
};
struct Flush {};
struct Wipe {};   // the painter fills the area white
struct Frame {};  // the painter draws a grey line on each of the area's edge pixels
using Step = std::variant<Stroke, Flush, Wipe, Frame>;

// The steps on a white image: through PixelColumns, or with the painter's
// rectangles as the reference.
QImage Drawn(const std::vector<Step>& steps, bool reference)
{
    QImage image(360, 260, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    PixelColumns columns(painter, kArea, Qt::white);
    EXPECT_TRUE(columns.Usable());
    bool flushed = false;
    for (const Step& step : steps) {
        if (const auto* run = std::get_if<Stroke>(&step)) {
            const double x = kArea.left() + run->column + 0.5;
            // As a trace is drawn: through the columns while they take runs.
            if (!reference) {
                EXPECT_EQ(columns.Usable(), !flushed);
            }
            if (!reference && columns.Usable()) {
                columns.Add(x, kArea.top() + run->top, kArea.top() + run->bottom, run->color);
                continue;
            }
            const int first = std::clamp(static_cast<int>(std::floor(run->top)), 0, 199);
            const int last = std::clamp(static_cast<int>(std::floor(run->bottom)), 0, 199);
            painter.fillRect(QRect(static_cast<int>(kArea.left()) + run->column, static_cast<int>(kArea.top()) + first,
                                   1, last - first + 1),
                             run->color);
        } else if (std::holds_alternative<Frame>(step)) {
            const QRect edge = kArea.toRect();
            painter.setPen(Qt::gray);
            painter.drawRect(edge.adjusted(0, 0, -1, -1));
        } else {
            if (!reference)
                columns.Flush(painter);
            flushed = true;
            if (std::holds_alternative<Wipe>(step))
                painter.fillRect(kArea, Qt::white);
        }
    }
    if (!reference)
        columns.Flush(painter);
    painter.end();
    return image;
}

std::vector<Step> LongRuns(const QColor& color)
{
    std::vector<Step> steps;
    for (int c = 0; c < 301; ++c)
        steps.push_back(Stroke {c, 10.0 + c % 50, 150.0 + c % 40, color});
    return steps;
}

std::vector<Step> ShortRuns(const QColor& color, int from)
{
    std::vector<Step> steps;
    for (int c = from; c < 301; c += 3)
        steps.push_back(Stroke {c, 80.0 + c % 7, 80.0 + c % 7 + c % 3, color});
    return steps;
}

std::vector<Step> Joined(std::vector<std::vector<Step>> parts)
{
    std::vector<Step> steps;
    for (std::vector<Step>& part : parts)
        steps.insert(steps.end(), part.begin(), part.end());
    return steps;
}

}  // namespace

TEST(PixelColumns, SetsThePixelsThePaintersRectanglesDo)
{
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"long runs", LongRuns(kBlue)},
        {"short runs", ShortRuns(kBlue, 0)},
        {"short orange runs over long blue ones", Joined({LongRuns(kBlue), ShortRuns(kOrange, 1)})},
        {"long orange runs over short blue ones", Joined({ShortRuns(kBlue, 2), LongRuns(kOrange)})},
        {"a frame under long and short runs, and runs on it",
         Joined({{Frame {}},
                 LongRuns(kBlue),
                 ShortRuns(kOrange, 1),
                 {Stroke {0, 10, 60, kOrange}, Stroke {300, -5, 30, kOrange}}})},
        {"a frame under short runs alone", Joined({{Frame {}}, ShortRuns(kBlue, 0), {Stroke {300, 190, 250, kBlue}}})},
        {"runs past the area's top and bottom",
         {Stroke {0, -40, 30, kBlue}, Stroke {5, 190, 260, kBlue}, Stroke {7, -9, 400, kOrange}}},
        {"a flush, then runs the painter draws over it", Joined({LongRuns(kBlue), {Flush {}}, ShortRuns(kOrange, 0)})},
        {"a flush, then runs the painter draws over what it drew",
         Joined({LongRuns(kBlue), {Wipe {}}, ShortRuns(kOrange, 0), {Flush {}}, ShortRuns(kBlue, 1)})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Drawn(c.steps, false), Drawn(c.steps, true)) << c.what;
}

// Each way of setting a row, the vector steps and the columns after them,
// sets every pixel to the last layer whose run holds its row, else the
// background, for one to three layers and widths that end within a step.
TEST(PixelColumns, EachRowSetterSetsTheLastLayerThatHoldsTheRow)
{
    std::vector<std::pair<const char*, SetRowFunction>> setters {{"portable", SetRowPortable}};
#if defined(SPECTREL_HAVE_AVX2_ROWS)
    if (__builtin_cpu_supports("avx2"))
        setters.push_back({"avx2", SetRowAvx2});
#endif
    std::mt19937 random(20261219);
    std::uniform_int_distribution<std::int32_t> rowOf(-2, 12);
    for (const auto& [name, setRow] : setters)
        for (std::size_t layerCount = 1; layerCount <= 3; ++layerCount)
            for (std::size_t columns : {1u, 3u, 4u, 7u, 8u, 9u, 17u, 37u}) {
                std::vector<std::vector<std::int32_t>> firsts(layerCount), lasts(layerCount);
                std::vector<RowRuns> layers;
                for (std::size_t k = 0; k < layerCount; ++k) {
                    for (std::size_t c = 0; c < columns; ++c) {
                        firsts[k].push_back(rowOf(random));
                        lasts[k].push_back(rowOf(random));  // before first at times: no run
                    }
                    layers.push_back({firsts[k].data(), lasts[k].data(), 0xff000001u + static_cast<std::uint32_t>(k)});
                }
                for (int row = -1; row <= 11; ++row) {
                    std::vector<std::uint32_t> pixels(columns, 0);
                    setRow(pixels.data(), layers.data(), layers.size(), columns, row, 0xffffffffu);
                    for (std::size_t c = 0; c < columns; ++c) {
                        std::uint32_t want = 0xffffffffu;
                        for (std::size_t k = 0; k < layerCount; ++k)
                            if (firsts[k][c] <= row && row <= lasts[k][c])
                                want = layers[k].pixel;
                        ASSERT_EQ(pixels[c], want) << name << ", " << layerCount << " layers, " << columns
                                                   << " columns, column " << c << ", row " << row;
                    }
                }
            }
}
