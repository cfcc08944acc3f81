// Pixels, lines, rectangles, arcs, the focus rectangle and clipping, pixel by pixel on
// sentinel-filled surfaces.

#include "RasterTestUtil.h"

#include <gtest/gtest.h>

using namespace raster;
using rastertest::picture;
using rastertest::rows;
using rastertest::sentinelSurface;

namespace {
// Neither colour equals the sentinel, so picture() can tell a drawn pixel from an untouched one;
// kBlack and kWhite come from the raster namespace.
const Rgb kRed(255, 0, 0);
const Rgb kBlue(0, 0, 255);
// Any colour not listed here prints as '?', so a stray colour makes the picture differ visibly
// from the expected rows.
const rastertest::Legend kLegend = {{kRed, 'R'}, {kBlue, 'B'}, {kBlack, '#'}, {kWhite, 'w'}};
}  // namespace

TEST(Painter, PixelsAreClippedAndReadBack)
{
    Surface s = sentinelSurface(4, 3);
    setPixel(s, 1, 2, kRed);
    // The surface is 4 wide, so x = 4 is one past the last column and the call must change
    // nothing.
    setPixel(s, 4, 0, kRed);   // outside: ignored
    setPixel(s, -1, 0, kRed);  // outside: ignored
    EXPECT_EQ(getPixel(s, 1, 2), kRed);
    EXPECT_EQ(getPixel(s, 0, 0), rastertest::kSentinel);
    // getPixel returns an empty optional off the surface, while bitmap().pixel, used further on,
    // is only ever called with coordinates inside it.
    EXPECT_EQ(getPixel(s, 4, 0), std::nullopt);

    // The clip rectangle's right edge of 2 leaves columns 2 and 3 outside the clip, so (3, 0) is
    // clipped.
    s.setClipRegion(Region::fromRect(0, 0, 2, 3));
    setPixel(s, 3, 0, kBlue);
    EXPECT_EQ(getPixel(s, 3, 0), std::nullopt) << "outside the clip region there is no pixel to read";
    // Reading again without the clip shows the earlier setPixel really skipped the pixel, rather
    // than getPixel merely hiding it.
    s.clearClipRegion();
    EXPECT_EQ(getPixel(s, 3, 0), rastertest::kSentinel) << "and none was written";
}

TEST(Painter, RectangleOutlineLiesInsideRightAndBottomExclusive)
{
    Surface s = sentinelSurface(7, 6);
    s.selectPen(Pen{PenStyle::Solid, 1, kRed});
    s.selectBrush(Brush::solid(kBlue));
    // With corners (1, 1) and (6, 5) the outline covers columns 1–5 and rows 1–4: the right and
    // bottom values are exclusive, and the brush fills only the 3 x 2 interior.
    rectangle(s, 1, 1, 6, 5);
    const std::string expected = rows({".......", ".RRRRR.", ".RBBBR.", ".RBBBR.", ".RRRRR.", "......."});
    EXPECT_EQ(picture(s, kLegend), expected);

    Surface swapped = sentinelSurface(7, 6);
    swapped.selectPen(Pen{PenStyle::Solid, 1, kRed});
    swapped.selectBrush(Brush::solid(kBlue));
    // Same corners given bottom-right first; the expected picture is reused unchanged.
    rectangle(swapped, 6, 5, 1, 1);
    EXPECT_EQ(picture(swapped, kLegend), expected) << "corners in the wrong order are normalised";
}

TEST(Painter, RectangleVariants)
{
    struct Case {
        const char* name;
        Pen pen;
        Brush brush;
        std::string expected;
    };
    // With the box (1, 1, 5, 4) the outline covers columns 1–4 and rows 1–3. With a null pen the
    // fill stops one pixel short on the right and bottom (columns 1–3, rows 1–2). A width-2
    // inside-frame pen on a three-row box leaves no room for the brush.
    const Case cases[] = {
        {"null pen fills one short", Pen{PenStyle::Null, 1, kRed}, Brush::solid(kBlue),
         rows({"......", ".BBB..", ".BBB..", "......", "......"})},
        {"null brush keeps the inside", Pen{PenStyle::Solid, 1, kRed}, Brush::null(),
         rows({"......", ".RRRR.", ".R..R.", ".RRRR.", "......"})},
        {"pen in the fill colour is one block", Pen{PenStyle::Solid, 1, kBlue}, Brush::solid(kBlue),
         rows({"......", ".BBBB.", ".BBBB.", ".BBBB.", "......"})},
        {"inside-frame pen of width 2", Pen{PenStyle::InsideFrame, 2, kRed}, Brush::solid(kBlue),
         rows({"......", ".RRRR.", ".RRRR.", ".RRRR.", "......"})},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh surface so no selection carries over between cases.
        Surface s = sentinelSurface(6, 5);
        s.selectPen(c.pen);
        s.selectBrush(c.brush);
        rectangle(s, 1, 1, 5, 4);
        EXPECT_EQ(picture(s, kLegend), c.expected) << c.name;
    }
}

TEST(Painter, RectangleOnePixelWideOrHighIsALineOfThePen)
{
    // The platform's answers, measured: the pen's line whatever the brush, ends included;
    // nothing with a null pen or for a single pixel.
    struct Case {
        Rect rect;
        Pen pen;
        std::string expected;
    };
    const Pen red{PenStyle::Solid, 1, kRed};
    // Rects are left, top, right, bottom with right and bottom exclusive. {1, 1, 2, 5} is column 1
    // over rows 1–4 and draws all four pixels. {2, 5, 1, 1} is the same box with its corners
    // swapped, and {1, 1, 2, 2} is a single pixel.
    const Case cases[] = {
        {{1, 1, 2, 5}, red, rows({".......", ".R.....", ".R.....", ".R.....", ".R.....", "......."})},
        {{1, 1, 6, 2}, red, rows({".......", ".RRRRR.", ".......", ".......", ".......", "......."})},
        {{2, 5, 1, 1}, red, rows({".......", ".R.....", ".R.....", ".R.....", ".R.....", "......."})},
        {{1, 1, 2, 2}, red, rows({".......", ".......", ".......", ".......", ".......", "......."})},
        {{1, 1, 2, 5}, Pen{PenStyle::Null, 1, kRed}, rows({".......", ".......", ".......", ".......", ".......", "......."})},
    };
    // Every case runs with a solid and with a null brush against the same expected picture, so the
    // brush must not change these results.
    for (const Case& c : cases)
        for (const Brush& brush : {Brush::solid(kBlue), Brush::null()}) {
            Surface s = sentinelSurface(7, 6);
            s.selectPen(c.pen);
            s.selectBrush(brush);
            rectangle(s, c.rect);
            EXPECT_EQ(picture(s, kLegend), c.expected)
                << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
        }
    // Two pixels wide draws as always: the outline covers it all.
    Surface two = sentinelSurface(5, 4);
    two.selectPen(Pen{PenStyle::Solid, 1, kRed});
    two.selectBrush(Brush::solid(kBlue));
    // Columns 1–2 and rows 0–2: every pixel lies on the outline, so no blue interior is left.
    rectangle(two, 1, 0, 3, 3);
    EXPECT_EQ(picture(two, kLegend), rows({".RR..", ".RR..", ".RR..", "....."}));
}

TEST(Painter, LinesCoverTheSamePixelsFromEitherEnd)
{
    // One pixel per step along the longer extent; the other coordinate is the ideal line's,
    // rounded, and at an exact half to the smaller value.
    struct Case {
        Point from, to;
        std::vector<Point> covers;  // pixels drawn from `from` to `to`
        std::vector<Point> avoids;
    };
    // Trace of the first case: dx = 20 and dy = 10, so y rises by 0.5 per column. At x = 3 the
    // ideal y is 2.5, an exact half, and it rounds down to 2. At x = 5 it is 3.5, which gives 3.
    // Drawn backwards, x = 21 gives 11.5, which becomes 11, and the end point (22, 12) is left
    // out.
    const Case cases[] = {
        {{2, 2}, {22, 12}, {{2, 2}, {3, 2}, {4, 3}, {5, 3}, {21, 11}}, {{3, 3}, {5, 4}, {22, 12}}},
        {{22, 12}, {2, 2}, {{22, 12}, {21, 11}, {5, 3}, {4, 3}, {3, 2}}, {{3, 3}, {5, 4}, {2, 2}}},
        {{0, 0}, {4, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}, {{2, 1}}},
        {{4, 1}, {0, 0}, {{4, 1}, {3, 1}, {2, 0}, {1, 0}}, {{2, 1}, {0, 0}}},
        {{0, 0}, {1, 2}, {{0, 0}, {0, 1}}, {{1, 1}}},
        {{1, 2}, {0, 0}, {{1, 2}, {0, 1}}, {{1, 1}}},
        {{0, 2}, {2, 1}, {{0, 2}, {1, 1}}, {{1, 2}}},
        {{2, 1}, {0, 2}, {{2, 1}, {1, 1}}, {{1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y);
        // 24 x 14 holds every point of the cases, up to (22, 12).
        Surface s = sentinelSurface(24, 14);
        s.selectPen(Pen{PenStyle::Solid, 1, kRed});
        const Point pts[] = {c.from, c.to};
        polyline(s, pts);
        for (const Point& p : c.covers)
            EXPECT_EQ(s.bitmap().pixel(p.x, p.y), kRed) << p.x << "," << p.y;
        for (const Point& p : c.avoids)
            EXPECT_EQ(s.bitmap().pixel(p.x, p.y), rastertest::kSentinel) << p.x << "," << p.y;
    }

    // Every line between two points of a small grid: drawn either way, the same pixels once each
    // end point is added.
    auto pixels = [](Point a, Point b) {
        Surface s = sentinelSurface(9, 9);
        s.selectPen(Pen{PenStyle::Solid, 1, kRed});
        const Point pts[] = {a, b};
        polyline(s, pts);
        setPixel(s, b.x, b.y, kRed);
        return picture(s, kLegend);
    };
    // 81 = 9 x 9 grid points, and every ordered pair is tried, including a == b.
    for (int i = 0; i < 81; ++i)
        for (int j = 0; j < 81; ++j) {
            // Index i maps to (i % 9, i / 9); for example, i = 10 is (1, 1).
            const Point a{i % 9, i / 9}, b{j % 9, j / 9};
            // ASSERT stops at the first mismatch instead of reporting thousands.
            ASSERT_EQ(pixels(a, b), pixels(b, a)) << a.x << "," << a.y << " and " << b.x << "," << b.y;
        }
}

TEST(Painter, PolylineLeavesOutEachLastPoint)
{
    struct Case {
        const char* name;
        std::vector<Point> points;
        std::string expected;
    };
    // In the closed box each segment leaves out its end point, and the next segment starts there.
    // Each corner is therefore painted exactly once, and the final (0, 0) was already painted by
    // the first segment.
    const Case cases[] = {
        {"horizontal", {{0, 1}, {4, 1}}, rows({".....", "RRRR.", ".....", "....."})},
        {"leftwards", {{4, 1}, {0, 1}}, rows({".....", ".RRRR", ".....", "....."})},
        {"vertical", {{2, 0}, {2, 3}}, rows({"..R..", "..R..", "..R..", "....."})},
        {"diagonal", {{0, 0}, {3, 3}}, rows({"R....", ".R...", "..R..", "....."})},
        {"closed box paints every corner once", {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}},
         rows({"RRRRR", "R...R", "R...R", "RRRRR"})},
        {"single point draws nothing", {{1, 1}}, rows({".....", ".....", ".....", "....."})},
    };
    for (const Case& c : cases) {
        Surface s = sentinelSurface(5, 4);
        s.selectPen(Pen{PenStyle::Solid, 1, kRed});
        polyline(s, c.points);
        EXPECT_EQ(picture(s, kLegend), c.expected) << c.name;
    }
}

TEST(Painter, LineToMovesTheCurrentPosition)
{
    Surface s = sentinelSurface(5, 2);
    s.selectPen(Pen{PenStyle::Solid, 1, kRed});
    s.moveTo({0, 0});
    // lineTo starts at the current position, leaves out its end point and moves the position
    // there. (3, 0) is painted by the second call, not the first.
    lineTo(s, {3, 0});
    lineTo(s, {3, 2});
    // The braces are in parentheses so the macro does not split its arguments at the comma.
    EXPECT_EQ(s.currentPosition(), (Point{3, 2}));
    EXPECT_EQ(picture(s, kLegend), rows({"RRRR.", "...R."}));
}

TEST(Painter, DottedPenAndBackgroundMode)
{
    // Three on, three off, the pattern running on across segments.
    Surface s = sentinelSurface(14, 2);
    s.selectPen(Pen::fromStyle(2, 1, kRed));
    s.setBackgroundColour(kBlue);
    s.setBackgroundMode(BackgroundMode::Transparent);
    // The polyline has two segments that meet at x = 5. If the pattern restarted there, columns
    // 5–7 would be on; the expected row has column 5 off, which shows the count runs on.
    const Point pts[] = {{0, 0}, {5, 0}, {14, 0}};
    polyline(s, pts);
    // In transparent mode the gaps stay sentinel; in opaque mode they take the background colour,
    // blue.
    s.setBackgroundMode(BackgroundMode::Opaque);
    const Point row2[] = {{0, 1}, {14, 1}};
    polyline(s, row2);
    EXPECT_EQ(picture(s, kLegend), rows({"RRR...RRR...RR", "RRRBBBRRRBBBRR"}));

    Surface nullPen = sentinelSurface(3, 1);
    // This pen is expected to leave every pixel untouched.
    nullPen.selectPen(Pen::fromStyle(5, 1, kRed));
    const Point line[] = {{0, 0}, {3, 0}};
    polyline(nullPen, line);
    EXPECT_EQ(picture(nullPen, kLegend), rows({"..."}));
}

TEST(Painter, DrawingStopsAtTheClipRegion)
{
    Surface s = sentinelSurface(6, 4);
    // The whole surface minus the 2 x 2 hole at columns 2–3 and rows 1–2.
    s.setClipRegion(Region::fromRect(0, 0, 6, 4).subtracted(Region::fromRect(2, 1, 4, 3)));
    s.selectPen(Pen{PenStyle::Solid, 1, kBlue});
    s.selectBrush(Brush::solid(kBlue));
    rectangle(s, 0, 0, 6, 4);
    const Point diagonal[] = {{0, 0}, {4, 4}};
    s.selectPen(Pen{PenStyle::Solid, 1, kRed});
    polyline(s, diagonal);
    // The diagonal paints (0, 0), (1, 1) and (3, 3). (2, 2) lies in the hole and stays sentinel,
    // and (4, 4) is both the omitted end point and off the surface.
    EXPECT_EQ(picture(s, kLegend), rows({"RBBBBB", "BR..BB", "BB..BB", "BBBRBB"}));
}

TEST(Painter, FocusRectInvertsEveryOtherOutlinePixelAndUndoesItself)
{
    // A plain surface filled white, so inverted pixels show as black '#'.
    Surface s(6, 4);
    s.bitmap().fill(kWhite);
    drawFocusRect(s, {0, 0, 6, 4});
    // The dots start at the top-right corner (5, 0) and take every other pixel round the outline:
    // x = 1, 3, 5 on top, (5, 2) on the right, x = 0, 2, 4 at the bottom and (0, 1) on the left.
    EXPECT_EQ(picture(s, kLegend), rows({"w#w#w#", "#wwwww", "wwwww#", "#w#w#w"}));
    // Drawing the same rectangle again inverts the same pixels back to white.
    drawFocusRect(s, {0, 0, 6, 4});
    EXPECT_EQ(picture(s, kLegend), rows({"wwwwww", "wwwwww", "wwwwww", "wwwwww"}));
}

TEST(Painter, FocusRectDotsStartAtTheTopRightCorner)
{
    // The platform's dots, measured: every other outline pixel counted from the top-right
    // corner; a rectangle one pixel wide or high keeps only the dots at its two ends.
    struct Case {
        Rect rect;
        std::vector<Point> dots;
    };
    // In {2, 3, 3, 9} the height is 6 rows (3–8), an even count, so only the top end keeps a dot.
    // {2, 3, 3, 8} has 5 rows, so both ends keep one.
    const Case cases[] = {
        {{2, 2, 7, 7}, {{2, 2}, {4, 2}, {6, 2}, {2, 4}, {6, 4}, {2, 6}, {4, 6}, {6, 6}}},
        {{2, 2, 8, 7}, {{3, 2}, {5, 2}, {7, 2}, {2, 3}, {7, 4}, {2, 5}, {3, 6}, {5, 6}, {7, 6}}},
        {{3, 3, 7, 10}, {{4, 3}, {6, 3}, {3, 4}, {6, 5}, {3, 6}, {6, 7}, {3, 8}, {4, 9}, {6, 9}}},
        {{2, 3, 3, 9}, {{2, 3}}},            // one pixel wide, an even height: the top end only
        {{2, 3, 3, 8}, {{2, 3}, {2, 7}}},    // an odd height: both ends
        {{3, 2, 10, 3}, {{3, 2}, {9, 2}}},   // one pixel high
        {{3, 2, 9, 3}, {{8, 2}}},
        {{2, 2, 3, 3}, {}},                  // a single pixel: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom);
        Surface s(12, 12);
        s.bitmap().fill(kWhite);
        drawFocusRect(s, c.rect);
        std::vector<Point> dots;
        // Dots are gathered row by row, left to right, so each expected list must be in that
        // order.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                if (s.bitmap().pixel(x, y) == kBlack)
                    dots.push_back({x, y});
        EXPECT_EQ(dots, c.dots);
    }
}

TEST(Painter, ArcLeavesOutItsFinalPixel)
{
    // The box (0, 0, 6, 4) holds the integer ellipse of 6 x 4 pixels (that of the region
    // (0, 0, 7, 5)); the arc runs counter-clockwise and leaves out the last pixel it reaches.
    struct Case {
        const char* name;
        Point start, end;
        std::string expected;
    };
    // In the first two cases equal start and end points ask for the whole ellipse; where it starts
    // decides which pixel is left out.
    const Case cases[] = {
        {"whole, from the ray to the right: the pixel just below it is left out", {6, 2}, {6, 2},
         rows({".RRRR.", "R....R", "R.....", ".RRRR."})},
        {"whole, from the top-left corner: the pixel just right of that ray is left out", {0, 0}, {0, 0},
         rows({"..RRR.", "R....R", "R....R", ".RRRR."})},
        {"a quarter from the top to the left: its last pixel, at the left, is left out", {3, 0}, {0, 2},
         rows({".RR...", "......", "......", "......"})},
    };
    for (const Case& c : cases) {
        // The surface is exactly the box's size, so any pixel the arc paints is visible in the
        // picture.
        Surface s = sentinelSurface(6, 4);
        s.selectPen(Pen{PenStyle::Solid, 1, kRed});
        arc(s, 0, 0, 6, 4, c.start.x, c.start.y, c.end.x, c.end.y);
        EXPECT_EQ(picture(s, kLegend), c.expected) << c.name;
    }
}

TEST(Painter, FullArcIsTheEllipseOutlineButOnePixel)
{
    // As the button draws it: the box's right and bottom are exclusive, so the arc (0, 0, 11, 7)
    // runs round the region (0, 0, 12, 8), missing only its final pixel.
    Surface s = sentinelSurface(12, 8);
    s.selectPen(Pen{PenStyle::Solid, 1, kRed});
    arc(s, 0, 0, 11, 7, 0, 0, 0, 0);
    const Region e = Region::fromEllipse({0, 0, 12, 8});
    int outline = 0, missing = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            // An edge pixel lies in the ellipse region and has at least one of its four neighbours
            // outside it.
            const bool edge = e.contains(x, y) && (!e.contains(x - 1, y) || !e.contains(x + 1, y) ||
                                                   !e.contains(x, y - 1) || !e.contains(x, y + 1));
            const bool painted = s.bitmap().pixel(x, y) == kRed;
            // Every painted pixel must lie on that edge.
            EXPECT_FALSE(painted && !edge) << x << "," << y;
            outline += edge;
            missing += edge && !painted;
        }
    // Guards against an empty region that would make the other counts pass trivially.
    EXPECT_GT(outline, 20);
    // Exactly one outline pixel is unpainted: the arc's final pixel.
    EXPECT_EQ(missing, 1);
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(s.bitmap().pixel(11, y), rastertest::kSentinel) << "column 11 is outside the box";
}

TEST(Painter, DottedArcAlternatesAlongTheCurve)
{
    // As a flat elliptic button shows itself in a window design: a dotted ellipse.
    Surface solid = sentinelSurface(30, 20);
    solid.selectPen(Pen{PenStyle::Solid, 1, kRed});
    arc(solid, 0, 0, 29, 19, 0, 0, 0, 0);
    Surface dotted = sentinelSurface(30, 20);
    dotted.selectPen(Pen::fromStyle(2, 1, kRed));
    dotted.setBackgroundColour(kBlue);
    dotted.setBackgroundMode(BackgroundMode::Opaque);
    arc(dotted, 0, 0, 29, 19, 0, 0, 0, 0);
    int outline = 0, on = 0, gaps = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool onOutline = solid.bitmap().pixel(x, y) == kRed;
            outline += onOutline;
            on += dotted.bitmap().pixel(x, y) == kRed;
            gaps += dotted.bitmap().pixel(x, y) == kBlue;
            // Pixels off the solid outline must stay sentinel, so the dotted pen paints nothing
            // beside the curve.
            if (!onOutline) {
                EXPECT_EQ(dotted.bitmap().pixel(x, y), rastertest::kSentinel) << x << "," << y;
            }
        }
    // Opaque mode paints the gaps blue, so red and blue together must cover the solid outline
    // exactly.
    EXPECT_EQ(on + gaps, outline) << "every outline pixel is a dot or a gap";
    // The on/off pattern need not divide the outline evenly, so the count only has to be within
    // three of half.
    EXPECT_NEAR(on, outline / 2, 3) << "three on, three off";
}

TEST(Painter, PartialArcRunsCounterClockwise)
{
    // From the ray to the right to the ray upwards: only the top-right quarter.
    Surface s = sentinelSurface(21, 21);
    s.selectPen(Pen{PenStyle::Solid, 1, kRed});
    // The box is 21 x 21 with its centre at (10, 10): the start (20, 10) lies on the ray to the
    // right, and the end (10, 0) on the ray upwards.
    arc(s, 0, 0, 21, 21, 20, 10, 10, 0);
    int painted = 0;
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            if (s.bitmap().pixel(x, y) == kRed) {
                ++painted;
                EXPECT_GE(x, 10) << x << "," << y;
                EXPECT_LE(y, 10) << x << "," << y;
            }
    // More than ten pixels shows the quarter was really drawn, not merely kept inside the bounds.
    EXPECT_GT(painted, 10);
    // The other way round draws the remaining three quarters.
    Surface rest = sentinelSurface(21, 21);
    rest.selectPen(Pen{PenStyle::Solid, 1, kRed});
    // Swapping the start and end goes the long way round, through the left (0, 10) and the bottom
    // (10, 20).
    arc(rest, 0, 0, 21, 21, 10, 0, 20, 10);
    EXPECT_EQ(rest.bitmap().pixel(0, 10), kRed);
    EXPECT_EQ(rest.bitmap().pixel(10, 20), kRed);
}

TEST(Painter, GuardRestoresTheSelections)
{
    Surface s(2, 2);
    s.selectPen(Pen{PenStyle::Dot, 1, kRed});
    s.setClipRegion(Region::fromRect(0, 0, 1, 1));
    {
        // The guard's scope ends at the closing brace, and every change made inside must be undone
        // by then.
        SurfaceGuard guard(s);
        s.selectPen(Pen{});
        s.selectBrush(Brush::null());
        s.setTextColour(kRed);
        s.setBackgroundMode(BackgroundMode::Transparent);
        s.clearClipRegion();
        s.moveTo({1, 1});
    }
    EXPECT_EQ(s.pen(), (Pen{PenStyle::Dot, 1, kRed}));
    // Brush, text colour, background mode and position were never set before the guard, so they
    // must return to the surface's initial values.
    EXPECT_EQ(s.brush(), Brush::solid(kWhite));
    EXPECT_EQ(s.textColour(), kBlack);
    EXPECT_EQ(s.backgroundMode(), BackgroundMode::Opaque);
    // ASSERT ends the test before the pointer is dereferenced if no clip region is returned.
    ASSERT_NE(s.clipRegion(), nullptr);
    EXPECT_EQ(*s.clipRegion(), Region::fromRect(0, 0, 1, 1));
    EXPECT_EQ(s.currentPosition(), (Point{0, 0}));
}
