// The data view: scroll arithmetic, user scrolling, and the layout of rows.

#include "support/app_fixture.h"

#include "app/row_layout.h"
#include "app/spectrel_doc.h"
#include "app/spectrel_view.h"
#include "framework/ui/drawing/cdc.h"
#include "framework/ui/frames/mdi_child_wnd.h"
#include "framework/ui/frames/pan_mode.h"
#include "framework/ui/models/scroll_arithmetic.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <climits>
#include <string>
#include <vector>

namespace {

// Checks scrolling from the bare arithmetic up to the pixels on the screen. The first tests call
// the step, range, mapping and row-span functions with plain numbers. The ScrollViewTest cases
// then open a document in the running program, set its extent or fill its lines, and drive the
// view through its scroll bar, wheel, keys and middle button. Painting is compared pixel by pixel
// with rows drawn straight by a QPainter. A test that fills lines itself has to set the line count
// and call OnInitialUpdate before it looks at the view.
struct ArithmeticRow {
    const char* name;
    CSize64 extent;
    CSize64 client;
    // A tenth of the extent's height, cut to a whole number: 960 gives 96, 16 gives 1.
    std::int64_t page;
    // A hundredth, cut the same way, so an extent below 100 gives 0.
    std::int64_t line;
    bool vertical;
    bool horizontal;
    // The furthest scroll position, extent less visible height; 0 when there is no vertical bar.
    std::int64_t range;
};

constexpr int kBar = 15;

TEST(ScrollArithmetic, StepsBarsAndRangeFollowTheExtent)
{
    // In the case with both bars, 960 over 400 needs the vertical one. That leaves 400 - 15 = 385
    // for a width of 390, so the horizontal one is needed as well, and it cuts the height to 385:
    // the range is 960 - 385 = 575.
    const ArithmeticRow rows[] = {
        // 59 rows of 16 pixels in a 400 pixel window.
        {"59 rows", {1, 960}, {400, 400}, 96, 9, true, false, 560},
        {"under 100: no line step", {1, 99}, {400, 50}, 9, 0, true, false, 49},
        {"empty document", {1, 16}, {400, 400}, 1, 0, false, false, 0},
        {"fits exactly", {1, 400}, {400, 400}, 40, 4, false, false, 0},
        {"width needs the room the vertical bar takes", {390, 960}, {400, 400}, 96, 9, true, true, 560 + kBar},
        {"wide only", {800, 100}, {400, 400}, 10, 1, false, true, 0},
    };
    for (const ArithmeticRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DefaultPageStep(row.extent).cy, row.page);
        EXPECT_EQ(DefaultLineStep(row.extent).cy, row.line);
        const ScrollBarNeeds needs = NeededScrollBars(row.extent, row.client, kBar, kBar);
        EXPECT_EQ(needs.vertical, row.vertical);
        EXPECT_EQ(needs.horizontal, row.horizontal);
        const std::int64_t client = row.client.cy - (needs.horizontal ? kBar : 0);
        EXPECT_EQ(needs.vertical ? ScrollRange(row.extent.cy, client) : 0, row.range);
    }
    // A width of 1 never needs the horizontal bar.
    EXPECT_EQ(DefaultPageStep({1, 960}).cx, 0);
}

TEST(ScrollArithmetic, RangesBeyond32BitsAreMappedAndReachTheEnd)
{
    // INT_MAX is the largest value a scroll bar can hold, so the ranges lie below, at, just above
    // and far above it.
    for (const std::int64_t range : {std::int64_t {560}, std::int64_t {INT_MAX}, std::int64_t {INT_MAX} + 1,
                                     std::int64_t {16} * (std::int64_t {INT_MAX} - 1)}) {
        SCOPED_TRACE(range);
        const ScrollBarMapping mapping(range);
        EXPECT_LE(mapping.BarMaximum(), INT_MAX);
        // Both ends have to map exactly, or the last row could not be reached.
        EXPECT_EQ(mapping.ToBar(range), mapping.BarMaximum());
        EXPECT_EQ(mapping.FromBar(mapping.BarMaximum()), range);
        EXPECT_EQ(mapping.FromBar(0), 0);
        const std::int64_t middle = range / 2;
        // Between the ends a bar unit stands for Scale() pixels, so a round trip may be off by
        // that much.
        EXPECT_LE(std::abs(mapping.FromBar(mapping.ToBar(middle)) - middle), mapping.Scale());
        if (range <= INT_MAX) {
            EXPECT_EQ(mapping.Scale(), 1);
        }
    }
}

TEST(RowLayout, RowsMeetingABandIncludeEveryRowThatTouchesIt)
{
    struct Row {
        std::int64_t top, bottom, pitch, count;
    };
    const Row rows[] = {
        {0, 400, 16, 59}, {560, 960, 16, 59}, {17, 18, 16, 59}, {0, 0, 16, 0}, {736000000, 736000400, 16, 46000000}};
    for (const Row& row : rows) {
        const RowSpan span = RowsMeeting(row.top, row.bottom, row.pitch, spectrel::LineCount(row.count));
        for (std::int64_t i = 0; i < std::min<std::int64_t>(row.count, 100); ++i) {
            // Up to 100 rows are checked, from the end in a longer document: with 46,000,000 rows,
            // i = 0 is row 45,999,999, the only one that meets the band.
            const std::int64_t index = row.count > 100 ? row.count - 1 - i : i;
            // Row i covers (i + 1) * pitch to (i + 2) * pitch, as an empty row comes first. For
            // the band 17 to 18 that is row 0, at 16 to 32; a row that only touches an edge does
            // not count.
            const bool meets = (index + 2) * row.pitch > row.top && (index + 1) * row.pitch < row.bottom;
            if (meets) {
                EXPECT_GE(index, span.first.Get());
                EXPECT_LT(index, span.last.Get());
            }
        }
        // Keeps the span from simply being the whole document: a 400 pixel band may give 400 / 16
        // + 5 = 30 rows.
        EXPECT_LE((span.last - span.first).Get(), (row.bottom - row.top) / row.pitch + 5);
    }
}

class ScrollViewTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // A skip raised in the base SetUp returns from that function only, so this one has to stop
        // by itself.
        if (IsSkipped())
            return;
        // The system's own setting would change the wheel distances. Set again for each test, so a
        // test may change it.
        QApplication::setWheelScrollLines(3);
        m_document = NewDocument();
        ASSERT_NE(m_document, nullptr);
        m_view = ActiveView();
        ASSERT_NE(m_view, nullptr);
        m_area = static_cast<QAbstractScrollArea*>(m_view->GetWidget());
    }

    // The 59-row example: an extent of 960 pixels in a window 400 high.
    void UseExample()
    {
        // Fixed numbers replace the measured ones, so the positions do not depend on the font.
        m_view->SetScrollSizes(MM_TEXT, {1, 960});
        ResizeClient(400, 400);
    }
    void ResizeClient(int width, int height)
    {
        m_area->resize(width, height);
        ProcessEvents();
    }
    std::int64_t Position() const { return m_view->GetScrollPosition().y; }
    void Act(QAbstractSlider::SliderAction action) { m_area->verticalScrollBar()->triggerAction(action); }
    void Wheel(int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF at(10, 10);
        // The pixel delta is left empty, so only the angle counts: 120 is one notch, negative
        // scrolls down.
        QWheelEvent event(at, m_area->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_area->viewport(), &event);
    }
    void FillDocument(int rows)
    {
        for (int i = 0; i < rows; ++i)
            m_document->m_dataLines.Add(QByteArray::number(4000 - i).append(" 0.5\t").toStdString());
        // One more than the stored lines, for the empty row at the top.
        m_document->m_nLineCount = rows + 1;
        m_view->OnInitialUpdate();
        ProcessEvents();
    }

    // The view's viewport as it paints itself.
    QImage Rendered() const
    {
        QImage drawn(m_area->viewport()->size(), QImage::Format_RGB32);
        drawn.fill(Qt::white);
        m_area->viewport()->render(&drawn);
        return drawn;
    }
    // What the viewport must look like: `rows` drawn directly, one row
    // height apart below an empty row, at the sample margin.
    QImage DrawnDirectly(const std::vector<QString>& rows) const
    {
        QImage expected(m_area->viewport()->size(), QImage::Format_RGB32);
        QPainter painter(&expected);
        // Font, colours and background come from the viewport itself, so that the two images can
        // be equal pixel for pixel.
        painter.fillRect(expected.rect(), m_area->viewport()->palette().color(m_area->viewport()->backgroundRole()));
        painter.setFont(m_area->viewport()->font());
        painter.setPen(m_area->viewport()->palette().color(QPalette::WindowText));
        const QFontMetrics metrics = painter.fontMetrics();
        const int sx = metrics.horizontalAdvance("i222");
        const int sy = metrics.height();
        // drawText takes the baseline, hence the ascent. With a row height of 16 and a position of
        // 83, row 5 has its top at 6 * 16 - 83 = 13; rows outside the image are clipped.
        for (std::size_t i = 0; i < rows.size(); ++i)
            painter.drawText(
                QPoint(sx, static_cast<int>((static_cast<std::int64_t>(i) + 1) * sy - Position()) + metrics.ascent()),
                rows[i]);
        return expected;
    }

    CSpectrelDoc* m_document = nullptr;
    CSpectrelView* m_view = nullptr;
    QAbstractScrollArea* m_area = nullptr;
};

TEST_F(ScrollViewTest, StartsAt800By800UntilTheInitialUpdateMeasuresTheDocument)
{
    const CSize sample = CDC().GetTextExtent("i222");
    // Ctrl+N made an empty document: extent (1, sy), no bar.
    EXPECT_EQ(m_view->GetTotalSize(), (CSize64 {1, sample.cy}));
    EXPECT_FALSE(m_view->IsScrollBarShown(Qt::Vertical));
    FillDocument(59);
    EXPECT_EQ(m_view->GetTotalSize(), (CSize64 {1, 60 * sample.cy}));
    EXPECT_EQ(m_view->GetPageStep().cy, 60 * sample.cy / 10);
    EXPECT_EQ(m_view->GetLineStep().cy, 60 * sample.cy / 100);
}

TEST_F(ScrollViewTest, UserScrollingMovesByTheStepsOfTheExample)
{
    UseExample();
    ASSERT_TRUE(m_view->IsScrollBarShown(Qt::Vertical));
    EXPECT_FALSE(m_view->IsScrollBarShown(Qt::Horizontal));
    EXPECT_EQ(m_view->GetScrollRange().cy, 560);
    struct Step {
        const char* name;
        std::function<void()> act;
        std::int64_t position;
    };
    // The steps build on each other, so their order matters. A line is 9 pixels, a page 96 and a
    // notch three lines: 0 + 9 = 9, + 96 = 105, + 27 = 132, and two half notches make 159.
    const Step steps[] = {
        {"arrow down", [this] { Act(QAbstractSlider::SliderSingleStepAdd); }, 9},
        {"track down", [this] { Act(QAbstractSlider::SliderPageStepAdd); }, 105},
        {"wheel one notch down", [this] { Wheel(-120); }, 132},
        {"wheel with Shift is not taken", [this] { Wheel(-120, Qt::ShiftModifier); }, 132},
        {"wheel with Ctrl is not taken", [this] { Wheel(-120, Qt::ControlModifier); }, 132},
        {"half a notch waits for the other half", [this] { Wheel(-60); }, 132},
        {"the other half", [this] { Wheel(-60); }, 159},
        {"arrow up", [this] { Act(QAbstractSlider::SliderSingleStepSub); }, 150},
        {"keys do nothing",
         [this] {
             for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_Down, Qt::Key_End, Qt::Key_Home})
                 QTest::keyClick(m_area->viewport(), key);
         },
         150},
        {"bottom", [this] { Act(QAbstractSlider::SliderToMaximum); }, 560},
        {"past the end is clamped", [this] { Act(QAbstractSlider::SliderPageStepAdd); }, 560},
        {"top", [this] { Act(QAbstractSlider::SliderToMinimum); }, 0},
        {"before the start is clamped", [this] { Act(QAbstractSlider::SliderSingleStepSub); }, 0},
        {"wheel up at the top", [this] { Wheel(120); }, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        ProcessEvents();
        EXPECT_EQ(Position(), step.position);
        EXPECT_EQ(m_area->verticalScrollBar()->value(), step.position);
    }
}

TEST_F(ScrollViewTest, WheelStepIsCappedAtAPageStep)
{
    UseExample();
    QApplication::setWheelScrollLines(20);
    // 20 lines of 9 pixels would be 180, more than the page step of 96.
    Wheel(-120);
    EXPECT_EQ(Position(), 96);
}

TEST_F(ScrollViewTest, ExtentUnder100HasNoLineStepButTrackClicksStillMove)
{
    m_view->SetScrollSizes(MM_TEXT, {1, 99});
    ResizeClient(400, 50);
    Act(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Position(), 0);
    // The page step is 99 / 10 = 9, while the line step is 99 / 100 = 0.
    Act(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(Position(), 9);
}

TEST_F(ScrollViewTest, ResizingClampsThePositionAndRemovesTheBarWhenAllFits)
{
    UseExample();
    Act(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(Position(), 560);
    // A lower window lengthens the range to 960 - 300 = 660 and leaves the position alone.
    ResizeClient(400, 300);
    EXPECT_EQ(m_view->GetScrollRange().cy, 660);
    EXPECT_EQ(Position(), 560);
    // Now the range is 960 - 600 = 360, less than the position, which has to follow it.
    ResizeClient(400, 600);
    EXPECT_EQ(Position(), 360);  // the last row stays at the bottom edge
    ResizeClient(400, 1000);
    EXPECT_EQ(Position(), 0);
    EXPECT_FALSE(m_view->IsScrollBarShown(Qt::Vertical));
    EXPECT_FALSE(m_area->verticalScrollBar()->isVisible());
}

TEST_F(ScrollViewTest, AMoveThatChangesNothingDoesNotRepaint)
{
    UseExample();
    int paints = 0;
    struct PaintCounter : QObject {
        int* count;
        explicit PaintCounter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++*count;
            return false;
        }
    } counter(&paints);
    m_area->viewport()->installEventFilter(&counter);
    // Paints at once, which settles what the setup left to be painted before the count is taken.
    m_area->viewport()->repaint();
    const int before = paints;
    // Neither call can move the view: it is at 0 already, and a step up from there is clamped.
    m_view->ScrollToPosition({0, 0});
    Act(QAbstractSlider::SliderSingleStepSub);
    ProcessEvents();
    EXPECT_EQ(paints, before);
    // A real move has to be counted, or the check above would prove nothing.
    Act(QAbstractSlider::SliderSingleStepAdd);
    ProcessEvents();
    EXPECT_GT(paints, before);
    m_area->viewport()->removeEventFilter(&counter);
}

TEST_F(ScrollViewTest, MiddleButtonPansTowardThePointer)
{
    UseExample();
    QWidget* viewport = m_area->viewport();
    constexpr int kTickMs = spectrel::PanMode::kIntervalMs;
    QElapsedTimer clock;
    clock.start();
    QTest::mousePress(viewport, Qt::MiddleButton, Qt::NoModifier, QPoint(50, 100));
    // 100 pixels below the anchor: 10 pixels at each tick.
    QCursor::setPos(viewport->mapToGlobal(QPoint(50, 200)));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Position() >= 20; }, kEventDeadlineMs)) << "no pan: " << Position();
    // Two ticks, and not sooner than the mode's pace allows (a timer may
    // come a little early).
    EXPECT_GE(clock.elapsed(), 2 * kTickMs * 9 / 10);
    // More than two ticks may have passed by now, so only the multiple of 10 is certain.
    EXPECT_EQ(Position() % 10, 0);
    // Any key ends it: a tick still to come would be due before a timer of
    // three ticks, as timers fire in the order of their times.
    QTest::keyClick(viewport, Qt::Key_Shift);
    const std::int64_t stopped = Position();
    bool waited = false;
    QTimer::singleShot(3 * kTickMs, [&waited] { waited = true; });
    ASSERT_TRUE(QTest::qWaitFor([&waited] { return waited; }, kEventDeadlineMs));
    EXPECT_EQ(Position(), stopped);
}

TEST_F(ScrollViewTest, RowsAreDrawnAtTheSampleMarginOneRowApartBelowAnEmptyRow)
{
    FillDocument(59);
    ResizeClient(400, 400);
    // Three pixels past a row edge, so the top row is cut.
    m_view->ScrollToPosition({0, 5 * CDC().GetTextExtent("i222").cy + 3});
    const QImage drawn = Rendered();
    std::vector<QString> rows;
    for (int i = 0; i < 59; ++i)
        rows.push_back(QString::fromStdString(std::string(m_document->m_dataLines.ViewAt(spectrel::LineIndex(i))))
                           .replace(u'\t', u' '));
    EXPECT_EQ(drawn, DrawnDirectly(rows));

    // A repaint of a band alone gives the same pixels in that band.
    const QSize size = m_area->viewport()->size();
    QImage band(size, QImage::Format_RGB32);
    band.fill(Qt::white);
    const QRect part(0, 137, size.width(), 41);
    m_area->viewport()->render(&band, part.topLeft(), QRegion(part));
    EXPECT_EQ(band.copy(part), drawn.copy(part));
}

// A tab is one blank cell as wide as a space: the rows look as the same
// rows with spaces do, drawn directly, and not as tab stops would.
TEST_F(ScrollViewTest, TabsAreDrawnUnexpandedAsOneBlankCell)
{
    const char* lines[] = {"4000.5\t0.25", "\t\t1\t2", "x\ty"};
    std::vector<QString> spaced;
    std::vector<QString> tabbed;
    for (const char* line : lines) {
        m_document->m_dataLines.Add(std::string_view(line));
        tabbed.emplace_back(line);
        spaced.push_back(QString(line).replace(u'\t', u' '));
    }
    m_document->m_nLineCount = 4;
    m_view->OnInitialUpdate();
    ResizeClient(400, 200);
    const QImage drawn = Rendered();
    EXPECT_EQ(drawn, DrawnDirectly(spaced));
    // Shows that tab stops would give a different picture, so the check above can tell the two
    // apart.
    EXPECT_NE(drawn, DrawnDirectly(tabbed));
}

// Rows of 10 MB: a paint hands the painter about a window's width of
// characters per row, and shows what the rows' starts show.
TEST_F(ScrollViewTest, LongRowsDrawOnlyWhatCanShowInTheWindow)
{
    const std::string digits(10 * 1024 * 1024, '7');
    std::string numbers;
    while (numbers.size() < digits.size())
        numbers += "3999.99\t0.501\t";
    // The cast gives the list's entries one common type, const std::string*, which the braces
    // need.
    for (const std::string* line : {&digits, static_cast<const std::string*>(&numbers), &digits})
        m_document->m_dataLines.Add(std::string_view(*line));
    m_document->m_dataLines.Add(std::string_view("short"));
    m_document->m_nLineCount = 5;
    m_view->OnInitialUpdate();
    ResizeClient(400, 200);

    std::vector<QString> starts;
    // The first 1024 characters reach well past the 400 pixel window, so the rest cannot change
    // the picture.
    for (CStringArray::Index i(0); i < CStringArray::Index::End(m_document->m_dataLines.GetSize()); ++i)
        starts.push_back(QString::fromLatin1(m_document->m_dataLines.ViewAt(i).substr(0, 1024)).replace(u'\t', u' '));
    EXPECT_EQ(Rendered(), DrawnDirectly(starts));

    QImage image(400, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    CDC dc(&painter);
    // Draws a second time through a CDC of the test's own, whose counter can then be read.
    m_view->OnDraw(&dc);
    // The narrowest character of these rows is the '.'; each row goes past
    // the right edge by less than two of the widest glyphs.
    const QFontMetricsF metrics(painter.font());
    const auto perRow = static_cast<std::size_t>((400 + 2 * metrics.maxWidth()) / metrics.horizontalAdvance('.') + 2);
    // The lower bound shows that the three long rows were drawn and counted at all.
    EXPECT_GT(dc.GetCharactersDrawn(), 3 * (400 - 100) / static_cast<std::size_t>(metrics.maxWidth()));
    EXPECT_LE(dc.GetCharactersDrawn(), 3 * perRow + 5);
}

TEST_F(ScrollViewTest, BytesThatAreNotUtf8ShowAsLatin1)
{
    // A lone 0xE9 is not valid UTF-8 and stands for é in Latin-1; the next line holds the same
    // letter as the two bytes of its UTF-8 form. Equal widths show that both were read as "café".
    m_document->m_dataLines.Add(std::string_view("caf\xe9", 4));
    m_document->m_dataLines.Add(std::string_view("caf\xc3\xa9", 5));
    m_document->m_nLineCount = 3;
    m_view->OnInitialUpdate();
    const CDC screen;
    EXPECT_EQ(screen.GetTextExtent(std::string_view("caf\xe9", 4)).cx,
              screen.GetTextExtent(std::string_view("caf\xc3\xa9", 5)).cx);
}

}  // namespace
