// Value types and regions: the exclusive right/bottom convention, the banded form, set operations
// against a brute-force oracle, ellipses, polygons with both fill modes, frames.

#include "RasterTestUtil.h"

#include <gtest/gtest.h>

#include <random>

using namespace raster;

TEST(Geometry, RectRightAndBottomAreExclusive)
{
    const Rect r{2, 3, 4, 5};
    EXPECT_EQ(r.width(), 2);
    EXPECT_EQ(r.height(), 2);
    EXPECT_TRUE(r.contains({3, 4}));
    EXPECT_FALSE(r.contains({4, 4})) << "right edge is outside";
    EXPECT_FALSE(r.contains({3, 5})) << "bottom edge is outside";
    // normalized() swaps reversed corners, so {4, 5, 2, 3} becomes r again, while the unnormalized
    // rectangle counts as empty because its right lies left of its left.
    EXPECT_EQ((Rect{4, 5, 2, 3}.normalized()), r);
    EXPECT_TRUE((Rect{4, 5, 2, 3}.isEmpty()));
    // Rectangles that do not overlap intersect to the default Rect{}, not to a rectangle with a
    // negative size.
    EXPECT_EQ(r.intersected({10, 10, 12, 12}), Rect{});
    // inflated grows each side by the amount given: 2-1, 3-1, 4+1, 5+1.
    EXPECT_EQ(r.inflated(1, 1), (Rect{1, 2, 5, 6}));
    EXPECT_EQ(r.translated(-2, 1), (Rect{0, 4, 2, 6}));
}

TEST(Geometry, RgbLayouts)
{
    // Rgb has two packings: ref() puts red in the low byte, and pixel() puts red high under an
    // opaque 0xFF top byte; fromPixel also accepts a word whose top byte is zero.
    const Rgb c(0x12, 0x34, 0x56);
    EXPECT_EQ(c.ref(), 0x563412u) << "red in the low byte";
    EXPECT_EQ(c.pixel(), 0xFF123456u) << "image word is 0xFFRRGGBB";
    EXPECT_EQ(Rgb::fromRef(0xFF563412u), c) << "top byte dropped";
    EXPECT_EQ(Rgb::fromPixel(0x00123456u), c);
}

namespace {

// The random rectangles take coordinates from -2 to kGrid+1, and the oracle loop samples from -3
// to kGrid+2, so every edge lies inside the sampled area with a pixel to spare.
constexpr int kGrid = 16;

// Every region's invariants: bands sorted and disjoint, spans sorted, non-empty and not touching,
// adjacent bands never holding equal spans.
void expectCanonical(const Region& r)
{
    const auto& bands = r.bands();
    for (std::size_t i = 0; i < bands.size(); ++i) {
        ASSERT_LT(bands[i].top, bands[i].bottom);
        ASSERT_FALSE(bands[i].spans.empty());
        if (i > 0) {
            ASSERT_LE(bands[i - 1].bottom, bands[i].top);
            // Bands may have a gap between them; only bands that touch, where one's bottom equals
            // the next's top, must differ in their spans.
            if (bands[i - 1].bottom == bands[i].top) {
                ASSERT_NE(bands[i - 1].spans, bands[i].spans) << "touching bands with equal spans must merge";
            }
        }
        for (std::size_t k = 0; k < bands[i].spans.size(); ++k) {
            ASSERT_LT(bands[i].spans[k].left, bands[i].spans[k].right);
            if (k > 0) {
                // The comparison is strict, so spans need at least one free column between them:
                // spans [2,5) and [5,7) would have to be one span, [2,7).
                ASSERT_LT(bands[i].spans[k - 1].right, bands[i].spans[k].left);
            }
        }
    }
}

// Gives the expected membership of one pixel for each combine mode; Copy ignores b.
bool oracle(CombineMode m, bool a, bool b)
{
    switch (m) {
    case CombineMode::And: return a && b;
    case CombineMode::Or: return a || b;
    case CombineMode::Xor: return a != b;
    case CombineMode::Diff: return a && !b;
    case CombineMode::Copy: return a;
    }
    return false;
}

// Unites 0 to 4 random rectangles, so it may give the empty region, and corners may come reversed
// or equal, which exercises normalizing and empty rectangles.
Region randomRegion(std::mt19937& rng)
{
    std::uniform_int_distribution<int> coord(-2, kGrid + 1);
    Region r;
    const int n = std::uniform_int_distribution<int>(0, 4)(rng);
    for (int i = 0; i < n; ++i)
        r = r.united(Region::fromRect(coord(rng), coord(rng), coord(rng), coord(rng)));
    return r;
}

}  // namespace

TEST(Region, CombineMatchesPixelOracle)
{
    // The seed is fixed, so a failure names a round that recurs on every run.
    std::mt19937 rng(20261212);
    const CombineMode modes[] = {CombineMode::And, CombineMode::Or, CombineMode::Xor, CombineMode::Diff, CombineMode::Copy};
    for (int round = 0; round < 300; ++round) {
        const Region a = randomRegion(rng), b = randomRegion(rng);
        for (CombineMode m : modes) {
            // Each result is checked for canonical form first, then pixel by pixel against the
            // oracle on both inputs.
            const Region c = Region::combine(a, b, m);
            expectCanonical(c);
            for (int y = -3; y < kGrid + 3; ++y)
                for (int x = -3; x < kGrid + 3; ++x)
                    ASSERT_EQ(c.contains(x, y), oracle(m, a.contains(x, y), b.contains(x, y)))
                        << "mode " << int(m) << " round " << round << " at " << x << "," << y;
        }
    }
}

// Region equality compares pixel sets. Both shapes have the same two bands: rows 0 to 1 span x
// 0..1, and rows 2 to 3 span x 0..3. That is why rects() holds 2 and the kind is Complex.
TEST(Region, EqualPixelSetsCompareEqual)
{
    // Two ways to the same L shape.
    const Region a = Region::fromRect(0, 0, 4, 4).subtracted(Region::fromRect(2, 0, 4, 2));
    const Region b = Region::fromRect(0, 0, 2, 2).united(Region::fromRect(0, 2, 4, 4));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.kind(), RegionKind::Complex);
    EXPECT_EQ(a.boundingBox(), (Rect{0, 0, 4, 4}));
    EXPECT_EQ(a.rects().size(), 2u);
}

TEST(Region, RectNormalisesCornersAndReportsKind)
{
    // fromRect(5, 4, 1, 2) normalizes to (1, 2, 5, 4), and (5, 3) lies on its exclusive right
    // edge; a zero-width rectangle gives the Null kind.
    const Region r = Region::fromRect(5, 4, 1, 2);
    EXPECT_EQ(r.boundingBox(), (Rect{1, 2, 5, 4}));
    EXPECT_EQ(r.kind(), RegionKind::Simple);
    EXPECT_TRUE(r.contains(1, 2));
    EXPECT_FALSE(r.contains(5, 3));
    EXPECT_EQ(Region::fromRect(3, 3, 3, 9).kind(), RegionKind::Null);
    EXPECT_EQ(Region().boundingBox(), Rect{});
}

TEST(Region, QRegionRoundTrip)
{
    // The round trip must give back an equal region, and the QRegion must match pixel for pixel in
    // a margin one pixel wide around the star (x 0..20, y 0..19) and the ellipse.
    const Point star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    const Region r = Region::fromPolygon(star).united(Region::fromEllipse({30, 2, 41, 9}));
    const QRegion q = r.toQRegion();
    EXPECT_EQ(Region::fromQRegion(q), r);
    for (int y = -1; y < 21; ++y)
        for (int x = -1; x < 42; ++x)
            ASSERT_EQ(q.contains(QPoint(x, y)), r.contains(x, y)) << x << "," << y;
}

TEST(Region, OffsetMovesEveryPixel)
{
    // offset changes r in place and translated returns a moved copy, so the two must agree. The 7
    // x 5 ellipse covers x 0..5 and y 0..3, so a shift of (3, -2) gives the bounding box (3, -2,
    // 9, 2).
    Region r = Region::fromEllipse({0, 0, 7, 5});
    const Region moved = r.translated(3, -2);
    r.offset(3, -2);
    EXPECT_EQ(r, moved);
    EXPECT_EQ(moved.boundingBox(), (Rect{3, -2, 9, 2}));
}

TEST(Region, EllipseRowsAreThePixelsWhoseCentresLieInside)
{
    // The region of (l, t, r, b) covers x l..r-2 and y t..b-2: the pixels whose centres lie in
    // the ellipse inscribed in that block. The rows are the platform's, measured: for each
    // row from the top down to the middle, the first pixel; the rest follows by symmetry.
    struct Case {
        int width, height;
        std::vector<int> firstPixels;
    };
    const Case cases[] = {
        {89, 41, {34, 27, 23, 19, 16, 14, 12, 10, 8, 7, 5, 4, 3, 2, 2, 1, 1, 0, 0, 0}},
        {99, 59, {40, 33, 29, 26, 23, 20, 18, 16, 14, 13, 11, 10, 9, 8, 7, 6, 5, 4, 3, 3, 2, 2, 1, 1, 1, 0, 0, 0, 0}},
        {50, 30, {18, 14, 11, 9, 7, 5, 4, 3, 2, 2, 1, 1, 0, 0, 0}},
        {30, 20, {10, 7, 5, 3, 2, 1, 1, 0, 0, 0}},
        {7, 5, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const Region e = Region::fromEllipse({0, 0, c.width, c.height});
        expectCanonical(e);
        // The tested block is one pixel short of the box on each axis, matching the pixel ranges
        // in the comment above.
        const int rows = c.height - 1, columns = c.width - 1;
        for (int y = 0; y < rows; ++y) {
            // firstPixels holds only the top half; row y mirrors row rows-1-y. For 7 x 5, rows is
            // 4: rows 0 and 3 use index 0 (first pixel 1, so x 1..4 because x < 6-1), and rows 1
            // and 2 use index 1 (x 0..5).
            const int first = c.firstPixels[std::size_t(std::min(y, rows - 1 - y))];
            // x runs from -1 to columns to check one pixel beyond each end of the row.
            for (int x = -1; x <= columns; ++x)
                ASSERT_EQ(e.contains(x, y), x >= first && x < columns - first) << x << "," << y;
        }
        EXPECT_FALSE(e.contains(0, rows));
    }
    // The worked example, (0, 0, 7, 5): rows x 1..4, 0..5, 0..5, 1..4, 20 pixels; elsewhere and
    // with its corners swapped it is the same shape.
    int pixels = 0;
    for (const Rect& r : Region::fromEllipse({0, 0, 7, 5}).rects())
        pixels += r.width() * r.height();
    // 4 + 6 + 6 + 4 pixels.
    EXPECT_EQ(pixels, 20);
    // (17, 25, 10, 20) normalizes to (10, 20, 17, 25), which is the 7 x 5 box moved by (10, 20).
    EXPECT_EQ(Region::fromEllipse({17, 25, 10, 20}), Region::fromEllipse({0, 0, 7, 5}).translated(10, 20));
    // Boxes one pixel high leave a block zero rows high, so the region is empty whatever the
    // width.
    EXPECT_TRUE(Region::fromEllipse({0, 0, 1, 1}).isEmpty());
    EXPECT_TRUE(Region::fromEllipse({0, 0, 5, 1}).isEmpty());
}

TEST(Region, EllipsesAreSymmetricAndStayWithinTheBox)
{
    for (int w = 2; w <= 40; ++w)
        for (int h = 2; h <= 40; ++h) {
            const Rect box{3, 5, 3 + w, 5 + h};
            const Region e = Region::fromEllipse(box);
            // Within the block one pixel short of the box; touching all its sides unless the
            // block is so narrow that the centres of its end pixels fall outside the curve.
            const Rect block{3, 5, 2 + w, 4 + h};
            // From 9 x 9 on, the ellipse reaches every side of the block; below that it only has
            // to fit inside it.
            if (w >= 9 && h >= 9)
                ASSERT_EQ(e.boundingBox(), block) << w << " x " << h;
            else
                ASSERT_EQ(e.boundingBox().intersected(block), e.boundingBox()) << w << " x " << h;
            // One span per row, widening towards the middle: the filled ellipse has no dents.
            int widest = 0;
            for (const Region::Band& band : e.bands())
                ASSERT_EQ(band.spans.size(), 1u);
            for (int y = box.top; y < box.top + h / 2; ++y) {  // down to the middle row
                int width = 0;
                for (int x = box.left; x < box.right; ++x)
                    width += e.contains(x, y);
                ASSERT_GE(width, widest) << w << " x " << h << " row " << y;
                widest = width;
            }
            for (int y = box.top; y < box.bottom - 1; ++y)
                for (int x = box.left; x < box.right - 1; ++x) {
                    // This mirrors about the block's centre. For w = 7 the box is (3, 5, 10, 12)
                    // and its block spans x 3..8, so x = 3 maps to 3 + 10 - 2 - 3 = 8.
                    const int mx = box.left + box.right - 2 - x, my = box.top + box.bottom - 2 - y;
                    ASSERT_EQ(e.contains(x, y), e.contains(mx, y)) << w << " x " << h << " at " << x << "," << y;
                    ASSERT_EQ(e.contains(x, y), e.contains(x, my)) << w << " x " << h << " at " << x << "," << y;
                    if (w == h) {
                        // Transposing about the diagonal through the box's top-left corner
                        // preserves the shape only when the box is square.
                        ASSERT_EQ(e.contains(x, y), e.contains(box.left + y - box.top, box.top + x - box.left))
                            << "a circle is also symmetric about its diagonal: " << w << " at " << x << "," << y;
                    }
                }
        }
}

TEST(Region, PolygonRectangleAndSlants)
{
    const Point box[] = {{0, 0}, {0, 5}, {8, 5}, {8, 0}};
    // The right and bottom edges of a polygon are excluded just as a rectangle's are, so this
    // polygon fills the same pixels as fromRect.
    EXPECT_EQ(Region::fromPolygon(box), Region::fromRect(0, 0, 8, 5));

    // A slant on the left: row y starts at x = y.
    const Point slant[] = {{0, 0}, {31, 31}, {61, 31}, {61, 0}};
    const Region s = Region::fromPolygon(slant);
    for (int y = 0; y < 31; ++y) {
        EXPECT_FALSE(s.contains(y - 1, y)) << "row " << y;
        EXPECT_TRUE(s.contains(y, y)) << "row " << y;
        EXPECT_TRUE(s.contains(60, y));
        EXPECT_FALSE(s.contains(61, y));
    }
    EXPECT_FALSE(s.contains(40, 31));
    const Point two[] = {{0, 0}, {5, 5}};
    // Two points enclose no area.
    EXPECT_TRUE(Region::fromPolygon(two).isEmpty());
}

TEST(Region, PolygonFillModes)
{
    // A five-pointed star drawn point to point: its centre has winding number 2.
    const Point star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    // The star's central pentagon is circled twice, so Winding fills it and Alternate (even-odd)
    // leaves it empty; its tips are circled once and are filled by both.
    const Region winding = Region::fromPolygon(star, FillMode::Winding);
    const Region alternate = Region::fromPolygon(star, FillMode::Alternate);
    EXPECT_TRUE(winding.contains(10, 10));
    EXPECT_FALSE(alternate.contains(10, 10));
    EXPECT_TRUE(alternate.contains(10, 3)) << "a point of the star is inside either way";
    EXPECT_TRUE(winding.contains(10, 3));
    EXPECT_EQ(alternate.subtracted(winding), Region()) << "alternate is never larger than winding";
}

TEST(Region, FrameIsTheOutermostRing)
{
    Surface s = rastertest::sentinelSurface(6, 5);
    frameRegion(s, Region::fromRect(0, 0, 6, 5), Brush::solid(kBlack), 1, 1);
    EXPECT_EQ(rastertest::picture(s, {{kBlack, '#'}}), rastertest::rows({"######", "#....#", "#....#", "#....#", "######"}));

    Surface wide = rastertest::sentinelSurface(7, 5);
    // A frame width of 2 makes the left and right sides two pixels wide, while the top and bottom
    // stay one pixel high.
    frameRegion(wide, Region::fromRect(0, 0, 7, 5), Brush::solid(kBlack), 2, 1);
    EXPECT_EQ(rastertest::picture(wide, {{kBlack, '#'}}), rastertest::rows({"#######", "##...##", "##...##", "##...##", "#######"}));

    // On an ellipse every framed pixel lies in the region and touches its outside.
    const Region e = Region::fromEllipse({0, 0, 15, 9});
    Surface es = rastertest::sentinelSurface(15, 9);
    frameRegion(es, e, Brush::solid(kBlack), 1, 1);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 15; ++x) {
            // An edge pixel is one with at least one of its four side neighbours outside the
            // region.
            const bool edge = e.contains(x, y) && (!e.contains(x - 1, y) || !e.contains(x + 1, y) ||
                                                   !e.contains(x, y - 1) || !e.contains(x, y + 1));
            EXPECT_EQ(es.bitmap().pixel(x, y) == kBlack, edge) << x << "," << y;
        }
}

TEST(Region, WildCoordinatesCostBoundedWork)
{
    const Rect huge{-1000000000, -1000000000, 1000000000, 1000000000};
    // The true ellipse reaches a billion pixels from the centre, so (0, 70000) lies inside the
    // curve; its absence shows that rows are limited, which keeps the work bounded.
    const Region e = Region::fromEllipse(huge);
    EXPECT_TRUE(e.contains(0, 0));
    EXPECT_FALSE(e.contains(0, 70000)) << "rows beyond the limit are left out";
    const Point far[] = {{-1000000000, -1000000000}, {1000000000, 0}, {0, 1000000000}};
    // The triangle's vertices lie far out of range, yet it still contains the origin.
    EXPECT_TRUE(Region::fromPolygon(far).contains(0, 0));

    Surface s = rastertest::sentinelSurface(8, 8);
    // The box's outline lies about a billion pixels from the 8 x 8 surface, so no pixel may
    // change, and the call must return.
    arc(s, huge.left, huge.top, huge.right, huge.bottom, 0, 0, 0, 0);
    EXPECT_EQ(s.bitmap().pixel(4, 4), rastertest::kSentinel) << "the outline is far away";
}
