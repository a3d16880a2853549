// Runs of pixels set through PixelColumns onto a white area give the
// pixels that the painter's own one-pixel-wide rectangles give: long runs
// (set row by row) and short ones (set down their columns), a later colour
// over an earlier one, runs cut to the area, a frame on the area's edge
// pixels kept under the runs; after its one flush it takes no more runs,
// and the painter draws them, over what the flush drew.

#include "app/pixel_columns.h"
#include "app/pixel_rows.h"
#include "support/app_fixture.h"

#include <gtest/gtest.h>

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <variant>
#include <vector>

namespace {

const QRectF kArea(10, 20, 301, 200);  // 301: a column past the last step of four
const QColor kBlue("#1f77b4");
const QColor kOrange("#ff7f0e");

struct Stroke {
    int column;  // device pixels from the area's left
    double top;  // device rows from the area's top, may lie outside it
    double bottom;
    QColor color;
};
struct Flush {};
struct Wipe {};   // the painter fills the area white
struct Frame {};  // the painter draws a grey line on each of the area's edge pixels
using Step = std::variant<Stroke, Flush, Wipe, Frame>;

// What the steps are drawn on: the image's pixels and pixel ratio, the
// area, the region being painted (none: all of it) and the painter's clip.
struct Target {
    const char* what;
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    double ratio = 1;
    QRectF area = kArea;
    QRegion painted;
    QRegion clip;  // none: the area itself when it is not on whole pixels
};

// The steps on a white image: through PixelColumns, or with the painter's
// rectangles as the reference.
QImage Drawn(const std::vector<Step>& steps, bool reference, const Target& target)
{
    const double ratio = target.ratio;
    QImage image(QSize(360, 260) * ratio, target.format);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    if (!target.painted.isEmpty())
        image.paintEngine()->setSystemClip(target.painted);
    QPainter painter(&image);
    const QRectF& area = target.area;
    if (!target.clip.isEmpty())
        painter.setClipRegion(target.clip);
    else if (area.toRect() != area)
        painter.setClipRect(area);
    PixelColumns columns(painter, area, Qt::white);
    EXPECT_TRUE(columns.Usable());
    // The area's device pixels, from the one its top left lies in.
    const double left = std::floor(area.left() * ratio);
    const double top = std::floor(area.top() * ratio);
    const int rows = static_cast<int>(std::ceil(area.bottom() * ratio - top));
    bool flushed = false;
    for (const Step& step : steps) {
        if (const auto* run = std::get_if<Stroke>(&step)) {
            const double x = (left + run->column + 0.5) / ratio;
            // As a trace is drawn: through the columns while they take runs.
            if (!reference) {
                EXPECT_EQ(columns.Usable(), !flushed);
            }
            if (!reference && columns.Usable()) {
                columns.Add(x, (top + run->top) / ratio, (top + run->bottom) / ratio, run->color);
                continue;
            }
            const int first = std::clamp(static_cast<int>(std::floor(run->top)), 0, rows - 1);
            const int last = std::clamp(static_cast<int>(std::floor(run->bottom)), 0, rows - 1);
            painter.fillRect(
                QRectF((left + run->column) / ratio, (top + first) / ratio, 1 / ratio, (last - first + 1) / ratio),
                run->color);
        } else if (std::holds_alternative<Frame>(step)) {
            const QRect edge = area.toRect();
            painter.setPen(Qt::gray);
            painter.drawRect(edge.adjusted(0, 0, -1, -1));
        } else {
            if (!reference)
                columns.Flush(painter);
            flushed = true;
            if (std::holds_alternative<Wipe>(step))
                painter.fillRect(area, Qt::white);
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
    // The runs go into the painter's image where its pixels are of 32
    // bits, and into an image of their own drawn over it where they are
    // not or where the painter's clip is not one rectangle.
    const Target targets[] = {
        {"32-bit premultiplied pixels", QImage::Format_ARGB32_Premultiplied, 1, kArea, {}, {}},
        {"32-bit opaque pixels", QImage::Format_RGB32, 1, kArea, {}, {}},
        {"16-bit pixels", QImage::Format_RGB16, 1, kArea, {}, {}},
        {"two device pixels to a pixel", QImage::Format_ARGB32_Premultiplied, 2, kArea, {}, {}},
        {"a region painted of two rectangles",
         QImage::Format_ARGB32_Premultiplied,
         1,
         kArea,
         QRegion(0, 0, 150, 260) + QRegion(200, 100, 160, 50),
         {}},
        {"a clip of two rectangles",
         QImage::Format_ARGB32_Premultiplied,
         1,
         kArea,
         {},
         QRegion(0, 0, 120, 260) + QRegion(160, 60, 200, 90)},
    };
    // An area that does not lie on whole pixels is clipped to itself, as a
    // plot's is; its edge pixels are not the frame's.
    const Target offPixels[] = {
        {"an area off whole pixels", QImage::Format_ARGB32_Premultiplied, 1, QRectF(10.4, 20.6, 300.3, 199.5), {}, {}},
        {"an area off whole pixels, half its device pixels",
         QImage::Format_ARGB32_Premultiplied,
         2,
         QRectF(10.3, 20.2, 300.1, 99.7),
         {},
         {}},
        {"an area off whole pixels, 16-bit pixels", QImage::Format_RGB16, 1, QRectF(10.6, 20.4, 300.5, 199.2), {}, {}},
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool framed = false;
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
                 {Stroke {0, 10, 60, kOrange}, Stroke {300, -5, 30, kOrange}}}),
         true},
        {"a frame under short runs alone", Joined({{Frame {}}, ShortRuns(kBlue, 0), {Stroke {300, 190, 250, kBlue}}}),
         true},
        {"runs past the area's top and bottom",
         {Stroke {0, -40, 30, kBlue}, Stroke {5, 190, 260, kBlue}, Stroke {7, -9, 400, kOrange}}},
        {"a flush, then runs the painter draws over it", Joined({LongRuns(kBlue), {Flush {}}, ShortRuns(kOrange, 0)})},
        {"a flush, then runs the painter draws over what it drew",
         Joined({LongRuns(kBlue), {Wipe {}}, ShortRuns(kOrange, 0), {Flush {}}, ShortRuns(kBlue, 1)})},
    };
    for (const Case& c : cases) {
        for (const Target& target : targets)
            EXPECT_EQ(Drawn(c.steps, false, target), Drawn(c.steps, true, target)) << c.what << ", " << target.what;
        if (!c.framed) {
            for (const Target& target : offPixels)
                EXPECT_EQ(Drawn(c.steps, false, target), Drawn(c.steps, true, target)) << c.what << ", " << target.what;
        }
    }
}

// Each way of setting a row, the vector steps and the columns after them,
// sets every pixel to the last layer whose run holds its row, else the
// background or (over the row) what the pixel held, for one to three
// layers and widths that end within a step.
TEST(PixelColumns, EachRowSetterSetsTheLastLayerThatHoldsTheRow)
{
    using Setter = std::function<void(std::uint32_t*, const RowRuns*, std::size_t, std::size_t, int)>;
    constexpr std::uint32_t kBackground = 0xffffffffu;
    const auto onBackground = [](SetRowFunction setRow) -> Setter {
        return [setRow](std::uint32_t* pixels, const RowRuns* layers, std::size_t count, std::size_t columns, int row) {
            setRow(pixels, layers, count, columns, row, kBackground);
        };
    };
    struct Way {
        std::string name;
        Setter set;
        bool over;  // keeps what a pixel held
    };
    std::vector<Way> ways {{"portable", onBackground(SetRowPortable), false},
                           {"portable, over the row", SetRunsOverRowPortable, true}};
#if defined(SPECTREL_HAVE_AVX2_ROWS)
    if (__builtin_cpu_supports("avx2")) {
        ways.push_back({"avx2", onBackground(SetRowAvx2), false});
        ways.push_back({"avx2, over the row", SetRunsOverRowAvx2, true});
    }
#endif
    std::mt19937 random(20261219);
    std::uniform_int_distribution<std::int32_t> rowOf(-2, 12);
    for (const Way& way : ways)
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
                    std::vector<std::uint32_t> held(columns);
                    for (std::size_t c = 0; c < columns; ++c)
                        held[c] = 0xff100000u + static_cast<std::uint32_t>(c);
                    std::vector<std::uint32_t> pixels = held;
                    way.set(pixels.data(), layers.data(), layers.size(), columns, row);
                    for (std::size_t c = 0; c < columns; ++c) {
                        std::uint32_t want = way.over ? held[c] : kBackground;
                        for (std::size_t k = 0; k < layerCount; ++k)
                            if (firsts[k][c] <= row && row <= lasts[k][c])
                                want = layers[k].pixel;
                        ASSERT_EQ(pixels[c], want) << way.name << ", " << layerCount << " layers, " << columns
                                                   << " columns, column " << c << ", row " << row;
                    }
                }
            }
}

namespace {

// A widget that paints runs in a colour of its own over white: through
// PixelColumns, or with the painter's rectangles.
class RunsWidget : public QWidget {
public:
    RunsWidget(bool reference, QWidget* parent) : QWidget(parent), m_reference(reference)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(37, 23, 300, 200);
    }
    QColor color = kBlue;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const QRectF area(5, 5, 290, 190);
        PixelColumns columns(painter, area, Qt::white);
        for (int c = 0; c < 290; ++c) {
            const double top = 5 + 30 + c % 60;
            const double bottom = top + (c % 3 == 0 ? 100 : 2);
            if (m_reference)
                painter.fillRect(QRectF(5 + c, std::floor(top), 1, std::floor(bottom) - std::floor(top) + 1), color);
            else
                columns.Add(5 + c + 0.5, top, bottom, color);
        }
        columns.Flush(painter);
    }

private:
    bool m_reference;
};

// The window's pixels as the window system has them (its backing store).
QImage Shown(QWidget& window)
{
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// In a window, runs land where the painter's own rectangles do in the
// widget's place in the window's backing store, and a repaint of a part of
// the widget sets no pixel outside it.
TEST(PixelColumns, SetsTheRunsOfAWidgetInItsPlaceInItsWindow)
{
    EnsureApplication();
    QWidget windows[2];
    RunsWidget* runs[2] = {new RunsWidget(false, &windows[0]), new RunsWidget(true, &windows[1])};
    for (QWidget& window : windows) {
        window.resize(400, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    for (RunsWidget* widget : runs)
        widget->repaint();
    const QImage whole = Shown(windows[1]);
    EXPECT_EQ(Shown(windows[0]), whole);
    EXPECT_EQ(windows[0].grab().toImage(), windows[1].grab().toImage());

    const QRect part(50, 40, 60, 90);
    for (RunsWidget* widget : runs) {
        widget->color = kOrange;
        widget->repaint(part);
    }
    const QImage repainted = Shown(windows[0]);
    EXPECT_EQ(repainted, Shown(windows[1]));
    EXPECT_NE(repainted, whole);
}
