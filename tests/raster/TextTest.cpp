// Text: measuring, word wrap, line breaks, "&" prefixes, alignment, clipping and background mode.
// Glyph shapes come from the font; the tests pin down where text goes, not how glyphs look.

#include "RasterTestUtil.h"

#include <gtest/gtest.h>

using namespace raster;

namespace {

// Builds a regular-weight font from a logical record; a negative height asks for that character
// height, so the default -16 gives a pixel size of 16, as the Font test checks.
Font testFont(int height = -16)
{
    LogFont record;
    record.height = height;
    record.weight = 400;
    record.faceName = QStringLiteral("Liberation Sans");
    return Font::create(record);
}

// Starts from the sentinel surface so that changedBox can find every pixel the text touches; the
// transparent background means only glyph pixels change unless a test switches to opaque.
Surface textSurface(int w, int h)
{
    Surface s = rastertest::sentinelSurface(w, h);
    s.selectFont(testFont());
    s.setBackgroundMode(BackgroundMode::Transparent);
    return s;
}

// The smallest rectangle around every pixel that is no longer the sentinel.
Rect changedBox(const Surface& s)
{
    // The box starts inverted so that with no changed pixel it stays {width, height, 0, 0}; on a
    // 10 by 10 surface that is {10, 10, 0, 0}, the "nothing drawn" value the tests compare
    // against.
    Rect box{s.width(), s.height(), 0, 0};
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (!(s.bitmap().pixel(x, y) == rastertest::kSentinel)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                // Right and bottom are exclusive, hence x + 1 and y + 1.
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

Rect measure(Surface& s, const QString& text, int width, unsigned format = dt::WordBreak)
{
    // The height of 1000 is large enough that it never limits the text; CalcRect makes drawText
    // write the measured extent back into r instead of drawing.
    Rect r{0, 0, width, 1000};
    drawText(s, text, r, format | dt::CalcRect);
    return r;
}

}  // namespace

TEST(Font, HeightsFollowTheLogicalRecord)
{
    EXPECT_EQ(testFont(-16).qfont().pixelSize(), 16) << "negative height is the character height";
    const Font cell = testFont(20);
    // A tolerance of 1 allows the cell height to round when a positive (cell) height is turned
    // into a pixel font.
    EXPECT_NEAR(cell.height(), 20, 1) << "positive height is the cell height";
    LogFont bold;
    bold.height = -12;
    bold.weight = 700;
    bold.italic = true;
    EXPECT_EQ(Font::create(bold).qfont().weight(), QFont::Bold);
    EXPECT_TRUE(Font::create(bold).qfont().italic());
    EXPECT_GT(Font().height(), 0) << "the stock font works without any record";
}

TEST(Text, MeasuringOneLine)
{
    Surface s = textSurface(10, 10);
    const Font& f = s.font();
    // Format 0 leaves out WordBreak, so the text stays on one line whatever the width.
    const Rect r = measure(s, QStringLiteral("Help desk"), 1000, 0);
    EXPECT_EQ(r, (Rect{0, 0, f.textWidth(QStringLiteral("Help desk")), f.height()}));
    EXPECT_EQ(textExtent(s, QStringLiteral("Help desk")), (Size{r.right, r.bottom}));

    Rect empty{3, 4, 50, 60};
    // Measuring an empty string returns 0 and collapses the rectangle onto its top-left corner:
    // {3, 4, 50, 60} becomes {3, 4, 3, 4}.
    EXPECT_EQ(drawText(s, QString(), empty, dt::CalcRect), 0);
    EXPECT_EQ(empty, (Rect{3, 4, 3, 4}));
    EXPECT_EQ(changedBox(s), (Rect{10, 10, 0, 0})) << "measuring draws nothing";
}

TEST(Text, PrefixesAreNotMeasured)
{
    Surface s = textSurface(10, 10);
    const Font& f = s.font();
    struct Case {
        const char* text;
        const char* shown;
        unsigned format;
    };
    // A single "&" hides itself and marks the next character, "&&" shows one ampersand, a trailing
    // "&" is dropped, and NoPrefix measures the text exactly as written.
    const Case cases[] = {
        {"&Altro", "Altro", 0},
        {"A&&B", "A&B", 0},
        {"Fine&", "Fine", 0},
        {"&Altro", "&Altro", dt::NoPrefix},
    };
    for (const Case& c : cases)
        EXPECT_EQ(measure(s, QString::fromLatin1(c.text), 1000, c.format).right, f.textWidth(QString::fromLatin1(c.shown))) << c.text;
}

TEST(Text, WordWrapAndLineBreaks)
{
    Surface s = textSurface(10, 10);
    const Font& f = s.font();
    const int lh = f.height();
    const int twoWords = f.textWidth(QStringLiteral("alpha beta"));

    // Wrapped where the next word no longer fits; the width shrinks to the widest line.
    Rect r = measure(s, QStringLiteral("alpha beta gamma"), twoWords + 2);
    EXPECT_EQ(r.bottom, 2 * lh);
    EXPECT_EQ(r.right, std::max(twoWords, f.textWidth(QStringLiteral("gamma"))));

    // A word wider than the rectangle is not broken and widens it.
    const int longWord = f.textWidth(QStringLiteral("Assistenza"));
    // A width of 10 is narrower than either word, so each word takes a line and the result is as
    // wide as the widest word.
    r = measure(s, QStringLiteral("Assistenza remota"), 10);
    EXPECT_EQ(r.bottom, 2 * lh);
    EXPECT_EQ(r.right, longWord);

    // Hard breaks in every form; a final break adds no line; without WordBreak no wrapping.
    EXPECT_EQ(measure(s, QStringLiteral("a\r\nb\nc\rd"), 1000).bottom, 4 * lh);
    EXPECT_EQ(measure(s, QStringLiteral("a\r\n"), 1000).bottom, lh);
    // Two breaks in a row leave an empty line between them, giving three lines.
    EXPECT_EQ(measure(s, QStringLiteral("a\r\n\r\nb"), 1000).bottom, 3 * lh);
    EXPECT_EQ(measure(s, QStringLiteral("alpha beta gamma"), 10, 0).bottom, lh);
    EXPECT_EQ(measure(s, QStringLiteral("a\nb"), 1000, dt::SingleLine).bottom, lh);
}

TEST(Text, DrawsInsideTheRectangleInTheTextColour)
{
    Surface s = textSurface(120, 40);
    s.setTextColour(kBlack);
    Rect r{10, 5, 110, 35};
    // The return value is the height of the drawn text, one line here.
    const int height = drawText(s, QStringLiteral("HELP"), r, dt::Center);
    EXPECT_EQ(height, s.font().height());
    const Rect box = changedBox(s);
    const int w = s.font().textWidth(QStringLiteral("HELP"));
    // Centred in the 100-pixel-wide rectangle starting at x 10: with w = 40 the text starts at 10
    // + 30 = 40; the 2-pixel tolerance allows for glyph side bearings.
    EXPECT_NEAR(box.left, 10 + (100 - w) / 2, 2);
    EXPECT_NEAR(box.right, 10 + (100 - w) / 2 + w, 2);
    EXPECT_GE(box.top, 5);
    EXPECT_LE(box.bottom, 5 + s.font().height());
    // Transparent mode: only glyph pixels change (the gaps inside the glyphs' box keep the
    // sentinel), and the solid parts of the glyphs are the text colour.
    int textColour = 0, untouched = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            textColour += s.bitmap().pixel(x, y) == kBlack;
            untouched += s.bitmap().pixel(x, y) == rastertest::kSentinel;
        }
    EXPECT_GT(textColour, 0);
    EXPECT_GT(untouched, 0);
}

TEST(Text, AlignmentLeftAndRight)
{
    for (unsigned align : {dt::Left, dt::Right}) {
        Surface s = textSurface(200, 30);
        Rect r{20, 0, 180, 30};
        drawText(s, QStringLiteral("SOS"), r, align);
        const Rect box = changedBox(s);
        if (align == dt::Left)
            EXPECT_NEAR(box.left, 20, 2);
        else
            EXPECT_NEAR(box.right, 180, 2);
    }
}

TEST(Text, ClippedToItsRectangleAndTheClipRegion)
{
    Surface s = textSurface(100, 40);
    Rect r{0, 0, 12, 40};
    // Six W glyphs are much wider than 12 pixels, so without NoClip the drawing is cut at the
    // rectangle's right edge.
    drawText(s, QStringLiteral("WWWWWW"), r, dt::Left);
    EXPECT_LE(changedBox(s).right, 12);

    Surface unclipped = textSurface(100, 40);
    drawText(unclipped, QStringLiteral("WWWWWW"), r, dt::Left | dt::NoClip);
    EXPECT_GT(changedBox(unclipped).right, 12);

    Surface region = textSurface(100, 40);
    // The clip region keeps only the top 8 rows, even though the text rectangle is 40 rows high.
    region.setClipRegion(Region::fromRect(0, 0, 100, 8));
    drawText(region, QStringLiteral("WWWWWW"), Rect{0, 0, 100, 40}, dt::Left);
    EXPECT_LE(changedBox(region).bottom, 8);
}

TEST(Text, OpaqueModeFillsTheLineCell)
{
    Surface s = textSurface(100, 30);
    s.setBackgroundMode(BackgroundMode::Opaque);
    s.setBackgroundColour(kWhite);
    drawText(s, QStringLiteral("Altro"), Rect{5, 3, 100, 30}, dt::Left);
    const int w = s.font().textWidth(QStringLiteral("Altro"));
    // Opaque mode paints the whole line cell, from the rectangle's top-left corner to the text
    // width and font height, and the exact match shows nothing outside it changes.
    EXPECT_EQ(changedBox(s), (Rect{5, 3, 5 + w, 3 + s.font().height()}));
}

TEST(Text, PrefixUnderlinesTheNextCharacterOnly)
{
    const QString plain = QStringLiteral("Altro");
    auto render = [](const QString& text, unsigned format) {
        Surface s = textSurface(100, 30);
        drawText(s, text, Rect{0, 0, 100, 30}, format);
        return s;
    };
    const Surface base = render(plain, dt::Left);
    const Surface marked = render(QStringLiteral("Al&tro"), dt::Left);
    const Surface hidden = render(QStringLiteral("Al&tro"), dt::Left | dt::HidePrefix);
    // With HidePrefix the "&" is removed and no underline is drawn, so the pixels equal those of
    // the plain word.
    EXPECT_EQ(hidden.bitmap().image(), base.bitmap().image());

    const Font f = testFont();
    // The underline may only lie under the "t", between the widths of "Al" and "Alt".
    const int from = f.textWidth(QStringLiteral("Al")), to = f.textWidth(QStringLiteral("Alt"));
    int added = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x)
            if (!(marked.bitmap().pixel(x, y) == base.bitmap().pixel(x, y))) {
                ++added;
                EXPECT_GE(x, from);
                EXPECT_LT(x, to);
                // A row index of at least ascent is at or below the baseline.
                EXPECT_GT(y, f.ascent() - 1) << "the underline is below the baseline";
                EXPECT_EQ(marked.bitmap().pixel(x, y), kBlack);
            }
    // One pixel short of the full span is allowed for how the underline's ends are rounded.
    EXPECT_GE(added, to - from - 1);
}

TEST(Text, MultipleLinesAdvanceByTheCellHeight)
{
    Surface s = textSurface(100, 60);
    // The opaque cells make the height exact, since glyphs alone may not reach the bottom of the
    // second cell.
    s.setBackgroundMode(BackgroundMode::Opaque);
    s.setBackgroundColour(kWhite);
    drawText(s, QStringLiteral("HELP\r\nSOS"), Rect{0, 0, 100, 60}, dt::Left);
    const int lh = s.font().height();
    EXPECT_EQ(changedBox(s).bottom, 2 * lh);
    // The second line's cell starts right below the first.
    EXPECT_FALSE(s.bitmap().pixel(0, lh) == rastertest::kSentinel);
}

TEST(Text, SingleLineVerticalPlacement)
{
    struct Case {
        unsigned format;
        int expectedTop;  // for a rectangle from y 10 to 50
    };
    // The probe surface only supplies the line height for the expected positions below.
    Surface probe = textSurface(1, 1);
    const int lh = probe.font().height();
    const Case cases[] = {
        {dt::SingleLine, 10},
        {dt::SingleLine | dt::VCenter, 10 + (40 - lh) / 2},
        {dt::SingleLine | dt::Bottom, 50 - lh},
        {dt::VCenter, 10},  // only single lines are placed vertically
    };
    for (const Case& c : cases) {
        Surface s = textSurface(100, 60);
        s.setBackgroundMode(BackgroundMode::Opaque);
        s.setBackgroundColour(kWhite);
        drawText(s, QStringLiteral("SOS"), Rect{0, 10, 100, 50}, c.format);
        EXPECT_EQ(changedBox(s).top, c.expectedTop) << "format 0x" << std::hex << c.format;
        EXPECT_EQ(changedBox(s).bottom, c.expectedTop + lh);
    }
}
