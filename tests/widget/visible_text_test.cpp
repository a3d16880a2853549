// Text on a device: the byte-to-text rule, a tab as one blank cell, and
// drawing only the start of a line that can show.

#include "support/app_fixture.h"

#include "framework/ui/drawing/cdc.h"
#include "framework/ui/drawing/text_codec.h"
#include "framework/ui/drawing/visible_text.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <string>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 60;

// The rule written out on its own: the whole line as UTF-8 when Qt's
// decoder finds no fault in it, else as Latin-1.
QString ReferenceDecode(const std::string& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArray::fromStdString(bytes));
    if (utf8.hasError())
        text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return text;
}

// ... and tabs shown as spaces.
QString ReferenceText(const std::string& bytes)
{
    return ReferenceDecode(bytes).replace(u'\t', u' ');
}

// The first `count` bytes of `line` or a little fewer: no UTF-8 sequence cut.
std::string Start(const std::string& line, std::size_t count)
{
    count = std::min(count, line.size());
    while (count > 0 && count < line.size() && (static_cast<unsigned char>(line[count]) & 0xC0) == 0x80)
        --count;
    return line.substr(0, count);
}

std::string Repeat(const std::string& unit, std::size_t bytes)
{
    std::string line;
    while (line.size() < bytes)
        line += unit;
    return line;
}

// The narrowest advance of the characters (grapheme clusters) of `text`
// that have one.
qreal Narrowest(const QFont& font, const QString& text)
{
    const QFontMetricsF exact(font);
    qreal narrowest = exact.maxWidth();
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    int looked = 0;
    for (qsizetype at = 0, next = 0; looked++ < 256 && (next = clusters.toNextBoundary()) > 0; at = next) {
        const qreal advance = exact.horizontalAdvance(text.mid(at, next - at));
        if (advance > 0)
            narrowest = std::min(narrowest, advance);
    }
    return narrowest;
}

// How many characters (UTF-16 units) may be drawn for a band `width`
// wide: as many cells as fit at the narrowest advance, one step of
// overshoot, and a little slack.
std::size_t DrawnBound(const QFont& font, const QString& start, int width, int unitsPerCell)
{
    const auto cells = static_cast<int>((width + 2 * QFontMetricsF(font).maxWidth()) / Narrowest(font, start)) + 2;
    return static_cast<std::size_t>(cells * unitsPerCell);
}

class VisibleTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    QImage m_image {kWidth, kHeight, QImage::Format_RGB32};
};

struct EncodingCase {
    const char* name;
    std::string line;
    std::size_t shown;
    TextEncoding encoding;
};

TEST_F(VisibleTextTest, EncodingIsDecidedOnTheLineOrAWindowOfIt)
{
    const std::string valid = Repeat("caf\xc3\xa9 ", 200);
    const std::string beyond(kEncodingLookahead + 400, '1');
    const EncodingCase cases[] = {
        {"ASCII", "4000.1\t0.5", 10, TextEncoding::latin1},
        {"valid UTF-8", valid, valid.size(), TextEncoding::utf8},
        {"a Latin-1 byte at the end", valid + "\xe9", valid.size() + 1, TextEncoding::latin1},
        {"a Latin-1 byte past the shown part of a short line", valid + "\xe9", 10, TextEncoding::latin1},
        {"a sequence cut short at the end", valid + "\xc3", valid.size() + 1, TextEncoding::latin1},
        {"a Latin-1 byte within the window", valid + beyond.substr(0, 1000) + "\xe9" + beyond, 10,
         TextEncoding::latin1},
        // Our choice: what lies past the window is not looked at.
        {"a Latin-1 byte past the window", valid + beyond + "\xe9", 10, TextEncoding::utf8},
        {"a sequence cut by the window's end",
         valid + std::string(10 + kEncodingLookahead - 1 - valid.size(), '1') + "\xc3\xa9" + beyond, 10,
         TextEncoding::utf8},
        {"nothing shown", "\xe9", 0, TextEncoding::latin1},
        {"ASCII shown, the rest not looked at", "12345\xe9" + beyond, 5, TextEncoding::latin1},
        {"an overlong sequence", "caf\xc0\xa9", 5, TextEncoding::latin1},
        {"a surrogate", "\xed\xa0\x80", 3, TextEncoding::latin1},
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LineEncoding(c.line, c.shown), c.encoding);
    }
}

TEST_F(VisibleTextTest, WholeTextsDecodeAsTheRuleSays)
{
    const std::string samples[] = {"",        "caf\xe9",  "caf\xc3\xa9",          "\xef\xbb\xbf#DATA",
                                   "a\tb\t",  "\xff\xfe", std::string("A\0B", 3), "\xe2\x82\xac 5",
                                   "\xe2\x82"};
    for (const std::string& bytes : samples) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(ShownText(bytes), ReferenceText(bytes));
        QString decoded = DecodeText(bytes);
        EXPECT_EQ(decoded.replace(u'\t', u' '), ReferenceText(bytes));
    }
}

struct LongLine {
    const char* name;
    std::string line;
    int unitsPerCell;  // UTF-16 units that one character cell takes at most
};

const std::vector<LongLine>& LongLines()
{
    constexpr std::size_t kLong = 10 * 1024 * 1024;
    static const std::vector<LongLine> lines = {
        {"digits", Repeat("1", kLong), 1},
        {"numbers and tabs", Repeat("3999.99\t0.501\t", kLong), 1},
        {"wide letters", Repeat("WM", kLong), 1},
        {"UTF-8, two and three bytes", Repeat("\xc3\xa9\xe2\x82\xac", kLong), 1},
        {"UTF-8 outside the BMP", Repeat("\xf0\x9d\x9b\xbc", kLong), 2},
        {"Latin-1", Repeat("\xe9\xb5", kLong), 1},
        {"combining marks", Repeat("e\xcc\x81", kLong), 2},
        {"a byte-order mark first", "\xef\xbb\xbf" + Repeat("12", kLong), 1},
    };
    return lines;
}

// The start drawn is the start of the whole line as shown, reaches past
// the band, and holds about as many characters as can fit in it.
TEST_F(VisibleTextTest, OnlyTheStartOfALongLineThatCanShowIsDecoded)
{
    QPainter painter(&m_image);
    const QFontMetrics metrics = painter.fontMetrics();
    for (const LongLine& c : LongLines())
        for (const int width : {1, 37, kWidth}) {
            SCOPED_TRACE(std::string(c.name) + ", width " + std::to_string(width));
            const QString visible = VisibleText(c.line, metrics, width);
            // Only a start is compared: the whole would be the slow path.
            const QString start = ReferenceText(Start(c.line, 64 * 1024));
            ASSERT_TRUE(start.startsWith(visible));
            EXPECT_GE(metrics.horizontalAdvance(visible), width);
            EXPECT_LE(static_cast<std::size_t>(visible.size()),
                      DrawnBound(painter.font(), start, width, c.unitsPerCell));
        }
}

TEST_F(VisibleTextTest, NoRoomShowsNothingAndShortLinesShowWhole)
{
    QPainter painter(&m_image);
    const QFontMetrics metrics = painter.fontMetrics();
    EXPECT_TRUE(VisibleText("12345", metrics, -metrics.maxWidth() - 1).isEmpty());
    EXPECT_EQ(VisibleText("12345\t", metrics, kWidth), QString("12345 "));
    const QString narrow = VisibleText("12345\t", metrics, 1);
    EXPECT_TRUE(QString("12345 ").startsWith(narrow));
    EXPECT_GE(metrics.horizontalAdvance(narrow), 1 + metrics.maxWidth());
    EXPECT_EQ(VisibleText("", metrics, kWidth), QString());
}

// Characters without an advance cannot make the start unbounded.
TEST_F(VisibleTextTest, CharactersWithoutAdvanceAreCapped)
{
    QPainter painter(&m_image);
    const QFontMetrics metrics = painter.fontMetrics();
    const std::string zeroWidth = Repeat("\xe2\x80\x8b", 3 * 1024 * 1024);
    const QString visible = VisibleText(zeroWidth, metrics, kWidth);
    EXPECT_LE(visible.size(), 2 * (kWidth + metrics.maxWidth()) + 64);
    EXPECT_TRUE(ReferenceText(Start(zeroWidth, 64 * 1024)).startsWith(visible));
}

// A CDC over an image of 800 pixels draws a 10 MB line with about as many
// characters as fit across it, and the picture is that of the whole line.
TEST_F(VisibleTextTest, TextOutDrawsTheSamePictureWithBoundedCharacters)
{
    for (const LongLine& c : LongLines()) {
        SCOPED_TRACE(c.name);
        m_image.fill(Qt::white);
        QPainter painter(&m_image);
        CDC dc(&painter);
        const int x = 23;
        dc.TextOut(x, 5, c.line);
        const QString start = ReferenceText(Start(c.line, 4096));
        EXPECT_GT(dc.GetCharactersDrawn(), 0u);
        EXPECT_LE(dc.GetCharactersDrawn(), DrawnBound(painter.font(), start, kWidth - x, c.unitsPerCell));
        painter.end();

        // A start long enough to reach past the image, drawn directly.
        QImage expected(m_image.size(), m_image.format());
        expected.fill(Qt::white);
        QPainter direct(&expected);
        direct.drawText(QPoint(x, 5 + direct.fontMetrics().ascent()), start);
        direct.end();
        EXPECT_EQ(m_image, expected);
    }
}

// A painter that scales the text down covers more of the line: the start
// drawn grows with it, and the picture is still that of the whole line.
TEST_F(VisibleTextTest, AScaledPainterDrawsTheStartThatCoversItsDevice)
{
    const std::string& digits = LongLines().front().line;
    const QString start = ReferenceText(Start(digits, 4096));
    for (const qreal scale : {1.0, 0.5, 0.25}) {
        SCOPED_TRACE(scale);
        m_image.fill(Qt::white);
        QPainter painter(&m_image);
        painter.scale(scale, scale);
        CDC dc(&painter);
        dc.TextOut(0, 0, digits);
        const qreal covered = kWidth / scale;
        EXPECT_GE(QFontMetricsF(painter.font())
                      .horizontalAdvance(start.left(static_cast<qsizetype>(dc.GetCharactersDrawn()))),
                  covered);
        painter.end();

        QImage expected(m_image.size(), m_image.format());
        expected.fill(Qt::white);
        QPainter direct(&expected);
        direct.scale(scale, scale);
        direct.drawText(QPoint(0, direct.fontMetrics().ascent()), start);
        direct.end();
        EXPECT_EQ(m_image, expected);
    }
}

// A tab is one blank cell as wide as a space, in the extent and on the
// device; drawn directly, a tab would jump to a tab stop.
TEST_F(VisibleTextTest, ATabIsOneBlankCellTheWidthOfASpace)
{
    const std::string rows[] = {"A\tB", "\t\tX", "1.5\t\t2.5\tZ", "caf\xc3\xa9\t\xe2\x82\xac"};
    for (const std::string& row : rows) {
        SCOPED_TRACE(row);
        m_image.fill(Qt::white);
        QPainter painter(&m_image);
        CDC dc(&painter);
        dc.TextOut(4, 10, row);
        const QString spaced = ReferenceText(row);
        EXPECT_EQ(dc.GetTextExtent(row).cx, painter.fontMetrics().horizontalAdvance(spaced));
        painter.end();

        const auto drawDirectly = [this](const QString& text) {
            QImage image(m_image.size(), m_image.format());
            image.fill(Qt::white);
            QPainter direct(&image);
            direct.drawText(QPoint(4, 10 + direct.fontMetrics().ascent()), text);
            return image;
        };
        EXPECT_EQ(m_image, drawDirectly(spaced));
        EXPECT_NE(m_image, drawDirectly(ReferenceDecode(row))) << "the check could not tell a tab stop from a space";
    }
}

// The screen context measures the same way.
TEST_F(VisibleTextTest, TheScreenMeasuresTabsAsSpaces)
{
    const CDC screen;
    EXPECT_EQ(screen.GetTextExtent("1\t2").cx, screen.GetTextExtent("1 2").cx);
    EXPECT_GT(screen.GetTextExtent("1\t2").cx, screen.GetTextExtent("12").cx);
}

}  // namespace
