// Window shapes and pictures: region membership at chosen pixels for slanted, trimmed, oval
// and picture-cut buttons, and picture pixels for the key colour, greying, icons and the
// pressed picture-cut button.

#include "controls/button/face/FacePrimitives.h"
#include "controls/button/uxButtons_H_p.h"
#include "platform/raster/Blit.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace ux;

struct uxShapesProbe {
    // The button's private part, where its state lives.
    static uxButtons_HPrivate& d(uxButtons_H& b) { return uxButtons_HPrivate::get(b); }
    static const uxButtons_HPrivate& d(const uxButtons_H& b) { return uxButtons_HPrivate::get(b); }

    static void prepare(uxButtons_H& b) { d(b).SyncSurfaceSize(); }
    static void buildShape(uxButtons_H& b) { d(b).BuildShape(); }
    // The picture drawn at r, its keyed copy made for r's size first when there is none.
    static void drawPicture(uxButtons_H& b, const RectL& r)
    {
        if (d(b).imageCache.isNull())
            d(b).PrepareImage(r.width(), r.height());
        ux::FaceOption option;
        d(b).FillFaceOption(option);
        ux::FaceCanvas canvas{*d(b).surfaceDC, d(b).faceCaches};
        ux::face::drawPicture(option, canvas, r);
    }
    static raster::Surface& surface(uxButtons_H& b) { return *d(b).surfaceDC; }
    static const raster::Region& windowRegion(const uxButtons_H& b) { return d(b).windowRegion; }
    static const raster::Region* outerRegion(const uxButtons_H& b) { return d(b).outerRegion.get(); }
    static const raster::Region* innerRegion(const uxButtons_H& b) { return d(b).innerRegion.get(); }
    static int shapeLeftInset(const uxButtons_H& b) { return d(b).shapeLeftInset; }
    static int shapeRightEdge(const uxButtons_H& b) { return d(b).shapeRightEdge; }
    static QImage& imageCache(uxButtons_H& b) { return d(b).imageCache; }
    static quint16& stateFlags(uxButtons_H& b) { return d(b).stateFlags; }
};

using Probe = uxShapesProbe;

namespace {

constexpr raster::Rgb kFace{0x33, 0x66, 0x99};

struct Pixel {
    int x;
    int y;
};

QRgb surfacePixel(uxButtons_H& b, int x, int y) { return Probe::surface(b).bitmap().image().pixel(x, y) & 0xFFFFFF; }

void fillSurface(uxButtons_H& b, raster::Rgb colour)
{
    Probe::surface(b).clearClipRegion();
    Probe::surface(b).bitmap().fill(colour);
}

QImage solidImage(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// ---------------------------------------------------------------- slanted and rectangular shapes

struct SlantCase {
    const char* name;
    int shape;
    int style;
    int width, height;
    int expectWidth, expectInset, expectRightEdge;
    std::vector<Pixel> inside;
    std::vector<Pixel> outside;
};

TEST(ShapesTest, SlantedShapesWidenRecordTheirSlantsAndKeepTheStraightCornersTrim)
{
    const std::vector<SlantCase> cases = {
        // Left slant 60 x 30: polygon (0,0) (31,31) (61,31) (61,0); the bottom-left corner is cut.
        {"left 60x30", ShapeSlantLeft, StyleClassic, 60, 30, 60, 31, 60,
         {{1, 0}, {59, 0}, {59, 29}, {30, 29}, {20, 10}}, {{0, 29}, {28, 29}, {5, 20}}},
        // Too narrow for its slant: widened by fives until five pixels remain beside it.
        {"left 33x30 widened", ShapeSlantLeft, StyleClassic, 33, 30, 38, 31, 38, {{37, 0}, {37, 29}}, {{0, 29}}},
        // Both sides 100 x 20: inset 21, right edge 79, polygon (0,0) (21,21) (101,21) (80,0).
        {"both 100x20", ShapeSlantBoth, StyleFramedBevel, 100, 20, 100, 21, 79,
         {{1, 0}, {78, 0}, {98, 19}, {21, 19}}, {{0, 19}, {81, 0}, {99, 0}, {18, 19}}},
        // Right slant with the framed bevel: the left pixels are trimmed, the right side slants.
        {"right framed bevel", ShapeSlantRight, StyleFramedBevel, 60, 20, 60, 0, 39,
         {{1, 0}, {0, 1}, {58, 19}, {38, 0}}, {{0, 0}, {0, 19}, {59, 0}, {45, 0}}},
        // Left slant with rounded corners: the right triangles go, the top-left stays.
        {"left rounded black", ShapeSlantLeft, StyleRoundedBlack, 60, 20, 60, 21, 60,
         {{1, 0}, {56, 0}, {57, 10}}, {{59, 0}, {59, 19}, {0, 19}}},
    };
    for (const SlantCase& c : cases) {
        SCOPED_TRACE(c.name);
        uxButtons_H b;
        b.resize(c.width, c.height);
        b.setButtonStyle(c.style);
        b.setButtonShape(c.shape);
        EXPECT_EQ(b.width(), c.expectWidth);
        EXPECT_EQ(Probe::shapeLeftInset(b), c.expectInset);
        EXPECT_EQ(Probe::shapeRightEdge(b), c.expectRightEdge);
        EXPECT_EQ(Probe::outerRegion(b), nullptr);
        const raster::Region& region = Probe::windowRegion(b);
        for (const Pixel& p : c.inside)
            EXPECT_TRUE(region.contains(p.x, p.y)) << p.x << "," << p.y;
        for (const Pixel& p : c.outside)
            EXPECT_FALSE(region.contains(p.x, p.y)) << p.x << "," << p.y;
        EXPECT_TRUE(raster::Region::fromQRegion(b.mask()) == region);
    }
}

TEST(ShapesTest, HighlightFrameRectangleLosesTwoCornersOnlyWhileEnabled)
{
    // The shape follows Enabled in every mode, and back again.
    for (const int mode : {ModeCommand, ModeCheck, ModeOption}) {
        SCOPED_TRACE(mode);
        uxButtons_H b;
        b.resize(50, 20);
        b.setMode(mode);
        b.setButtonStyle(StyleHighlightFrame);
        const raster::Region full = raster::Region::fromRect(0, 0, 51, 21);
        const raster::Region expected = full.subtracted(raster::Region::fromRect(0, 19, 1, 20))
                                            .subtracted(raster::Region::fromRect(49, 0, 50, 1));
        EXPECT_EQ(Probe::windowRegion(b), expected);

        b.setEnabled(false);
        EXPECT_EQ(Probe::windowRegion(b), full);
        EXPECT_TRUE(b.mask().isEmpty());

        b.setEnabled(true);
        EXPECT_EQ(Probe::windowRegion(b), expected);
    }
}

TEST(ShapesTest, RoundedCornersEachLoseTheSameThreePixelStep)
{
    // The trim triangles take the pixels whose top-left corner lies inside them, so all four
    // corners of a 50 x 20 button lose one step of three pixels, matching the single pixels
    // the rounded faces set at (1, 1), (1, 18), (48, 1) and (48, 18).
    for (int style : {StyleRoundedBlue, StyleRoundedBlack}) {
        SCOPED_TRACE(style);
        uxButtons_H b;
        b.resize(50, 20);
        b.setButtonStyle(style);
        raster::Region expected = raster::Region::fromRect(0, 0, 51, 21);
        const raster::Rect cuts[] = {{0, 0, 2, 1},   {0, 1, 1, 2},   {0, 18, 1, 19}, {0, 19, 2, 20},
                                     {48, 0, 50, 1}, {49, 1, 50, 2}, {49, 18, 50, 19}, {48, 19, 50, 20}};
        for (const raster::Rect& cut : cuts)
            expected = expected.subtracted(raster::Region::fromRect(cut));
        EXPECT_EQ(Probe::windowRegion(b), expected);
    }
}

// ---------------------------------------------------------------- oval shapes

TEST(ShapesTest, OvalRegionsNestAndTheRingIsPaintedAtBuildUnlessFlat)
{
    struct Case {
        int shape;
        int style;
        bool ringPainted;
        QRgb topCentre;  // the ring's colour at the top of the surface
    };
    const Case cases[] = {
        {ShapeOvalShaded, StyleClassic, true, 0xFFFFFF},
        {ShapeOvalOutlined, StyleClassic, true, 0x000000},
        {ShapeOvalShaded, StyleFlat, false, 0},
        {ShapeOvalOutlined, StyleFlat, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.shape << " style " << c.style);
        uxButtons_H b;
        b.resize(60, 30);
        b.setButtonStyle(c.style);
        b.setButtonShape(c.shape);
        fillSurface(b, kFace);
        Probe::buildShape(b);
        EXPECT_EQ(surfacePixel(b, 30, 0), c.ringPainted ? c.topCentre : QRgb(0x336699));
        EXPECT_EQ(Probe::surface(b).clipRegion(), nullptr);

        const raster::Region& window = Probe::windowRegion(b);
        ASSERT_NE(Probe::outerRegion(b), nullptr);
        ASSERT_NE(Probe::innerRegion(b), nullptr);
        const raster::Region& outer = *Probe::outerRegion(b);
        const raster::Region& inner = *Probe::innerRegion(b);
        EXPECT_FALSE(window.contains(0, 0));
        EXPECT_TRUE(window.contains(30, 0));
        EXPECT_TRUE(window.contains(30, 28));
        EXPECT_FALSE(window.contains(30, 29)) << "one pixel short of the bottom";
        EXPECT_FALSE(window.contains(59, 14)) << "and of the right";
        EXPECT_FALSE(outer.contains(30, 0));
        EXPECT_TRUE(outer.contains(30, 1));
        EXPECT_FALSE(inner.contains(30, 1));
        EXPECT_TRUE(inner.contains(30, 2));
        EXPECT_TRUE(outer.subtracted(window).isEmpty());
        EXPECT_TRUE(inner.subtracted(outer).isEmpty());
    }
}

TEST(ShapesTest, OvalWindowShapeAndClipAreTheIntegerEllipse)
{
    // A 12 x 8 oval: the window region is the pixels of x 0..10, y 0..6 whose centres lie in the
    // ellipse inscribed there; the outer clip the same one pixel in all round, x 1..9, y 1..5.
    uxButtons_H b;
    b.resize(12, 8);
    b.setButtonShape(ShapeOvalOutlined);
    Probe::buildShape(b);
    auto rows = [](int top, std::initializer_list<std::pair<int, int>> spans) {
        raster::Region r;
        for (const auto& [left, right] : spans) {
            r = r.united(raster::Region::fromRect(left, top, right + 1, top + 1));
            ++top;
        }
        return r;
    };
    EXPECT_EQ(Probe::windowRegion(b), rows(0, {{3, 7}, {1, 9}, {0, 10}, {0, 10}, {0, 10}, {1, 9}, {3, 7}}));
    ASSERT_NE(Probe::outerRegion(b), nullptr);
    EXPECT_EQ(*Probe::outerRegion(b), rows(1, {{3, 7}, {1, 9}, {1, 9}, {1, 9}, {3, 7}}));
}

// ---------------------------------------------------------------- picture-cut shapes

// 40 x 20 with a white key frame one pixel wide, a blue inside, a near-white hole (252) and a
// just-too-dark one (251), and a white run from column 30 to the right edge on row 10.
QImage cutPicture()
{
    QImage image = solidImage(40, 20, qRgb(0, 0, 255));
    for (int x = 0; x < 40; ++x) {
        image.setPixel(x, 0, qRgb(255, 255, 255));
        image.setPixel(x, 19, qRgb(255, 255, 255));
    }
    for (int y = 0; y < 20; ++y) {
        image.setPixel(0, y, qRgb(255, 255, 255));
        image.setPixel(39, y, qRgb(255, 255, 255));
    }
    image.setPixel(10, 5, qRgb(252, 252, 252));
    image.setPixel(12, 5, qRgb(251, 251, 251));
    for (int x = 30; x < 40; ++x)
        image.setPixel(x, 10, qRgb(255, 255, 255));
    return image;
}

TEST(ShapesTest, CustomShapeCutsKeyRunsAndErodesItsClipRegions)
{
    uxButtons_H b;
    b.resize(40, 20);
    b.setPicture(makePicture(cutPicture()));
    b.setButtonShape(ShapeCustom);
    ASSERT_EQ(b.ButtonShape(), ShapeCustom);
    EXPECT_EQ(b.size(), QSize(40, 20));
    EXPECT_EQ(Probe::shapeRightEdge(b), 40);

    const raster::Region& window = Probe::windowRegion(b);
    ASSERT_NE(Probe::outerRegion(b), nullptr);
    const raster::Region& outer = *Probe::outerRegion(b);
    const raster::Region& inner = *Probe::innerRegion(b);
    struct Member {
        Pixel p;
        bool inWindow, inOuter, inInner;
    };
    const Member members[] = {
        {{0, 5}, false, false, false},   // key frame
        {{1, 1}, true, false, false},    // first opaque pixel
        {{2, 2}, true, true, false},
        {{3, 3}, true, true, true},
        {{10, 5}, false, false, false},  // near-white hole
        {{12, 5}, true, true, false},    // 251 stays opaque
        {{13, 5}, true, true, true},
        {{9, 5}, true, false, false},
        {{8, 5}, true, true, false},
        {{30, 10}, false, false, false}, // run reaching the right edge
        {{29, 10}, true, false, false},
        {{28, 10}, true, true, false},
        {{27, 10}, true, true, true},
        {{29, 9}, true, true, true},     // only diagonally next to the run: inside both
        {{30, 9}, true, false, false},
        {{30, 8}, true, true, false},
        {{29, 8}, true, true, true},     // two pixels in along both sides, one diagonally
    };
    for (const Member& m : members) {
        EXPECT_EQ(window.contains(m.p.x, m.p.y), m.inWindow) << m.p.x << "," << m.p.y;
        EXPECT_EQ(outer.contains(m.p.x, m.p.y), m.inOuter) << m.p.x << "," << m.p.y;
        EXPECT_EQ(inner.contains(m.p.x, m.p.y), m.inInner) << m.p.x << "," << m.p.y;
    }
    // The surface is left clipped to the outer region.
    EXPECT_NE(Probe::surface(b).clipRegion(), nullptr);
}

// 89 x 41: a red lozenge (its corners at the middles of the sides) on a white key.
QImage lozengePicture()
{
    QImage image = solidImage(89, 41, qRgb(255, 255, 255));
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 89; ++x)
            if (std::abs(x - 44) * 41 + std::abs(y - 20) * 89 <= 44 * 41)
                image.setPixel(x, y, qRgb(200, 0, 0));
    return image;
}

TEST(ShapesTest, PictureCutShapesLeaveNoPixelUnpainted)
{
    // Every pixel of the window region is the one-pixel ring or the face; the face of a lozenge
    // shows the picture's red and, where the key runs in, the green back colour.
    constexpr QRgb kRed = qRgb(200, 0, 0);
    constexpr QRgb kGreenBack = qRgb(0, 131, 63);
    for (const int shape : {ShapeCustom, ShapeCustomShaded}) {
        SCOPED_TRACE(shape);
        uxButtons_H b;
        b.resize(89, 41);
        b.setCaption(QString());
        b.setBackColor(rgb(0, 131, 63));
        b.setPicture(makePicture(lozengePicture()));
        b.setButtonShape(shape);
        ASSERT_EQ(b.ButtonShape(), shape);
        ASSERT_EQ(b.size(), QSize(89, 41));
        b.Refresh();
        const raster::Region& window = Probe::windowRegion(b);
        const raster::Region face = window.eroded(1, 1);
        int stray = 0;
        for (int y = 0; y < 41; ++y) {
            for (int x = 0; x < 89; ++x) {
                if (!window.contains(x, y))
                    continue;
                const QRgb pixel = b.WindowImage().pixel(x, y) & 0xFFFFFF;
                const bool ring = !face.contains(x, y);
                const bool painted = ring ? (shape == ShapeCustomShaded || pixel == (kGreenBack & 0xFFFFFF))
                                          : (pixel == (kRed & 0xFFFFFF) || pixel == (kGreenBack & 0xFFFFFF));
                if (!painted)
                    ++stray;
            }
        }
        EXPECT_EQ(stray, 0);
    }
}

TEST(ShapesTest, CustomShapeTakesThePictureProportionsAndNeedsAPicture)
{
    uxButtons_H fitted;
    fitted.resize(200, 100);
    fitted.setPicture(makePicture(solidImage(50, 50, qRgb(0, 128, 0))));
    fitted.setButtonShape(ShapeCustomShaded);
    EXPECT_EQ(fitted.size(), QSize(100, 100));
    EXPECT_EQ(Probe::shapeRightEdge(fitted), 100);

    // Without a picture the shape cannot be chosen and the rectangle stays.
    uxButtons_H bare;
    bare.resize(60, 20);
    bare.setButtonShape(ShapeCustom);
    EXPECT_EQ(bare.ButtonShape(), ShapeRectangle);
    EXPECT_EQ(bare.size(), QSize(60, 20));
    EXPECT_TRUE(bare.mask().isEmpty());
}

// ---------------------------------------------------------------- pictures

struct PictureTest : ::testing::Test {
    PictureTest()
    {
        button.resize(40, 20);
        Probe::prepare(button);
    }
    void drawAt(const RectL& r)
    {
        Probe::imageCache(button) = QImage();
        fillSurface(button, kFace);
        Probe::drawPicture(button, r);
    }
    QRgb at(int x, int y) { return surfacePixel(button, x, y); }
    uxButtons_H button;
};

TEST_F(PictureTest, NearKeyPixelsBecomeExactlyTheKeyAndAreTransparent)
{
    QImage image = solidImage(8, 8, qRgb(255, 255, 255));
    image.setPixel(3, 0, qRgb(252, 252, 252));
    image.setPixel(4, 0, qRgb(255, 252, 253));
    image.setPixel(5, 0, qRgb(251, 251, 251));
    image.setPixel(6, 0, qRgb(255, 255, 251));
    for (int y = 4; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    button.setPicture(makePicture(image));
    drawAt(RectL{4, 4, 12, 12});

    const QImage& cache = Probe::imageCache(button);
    ASSERT_FALSE(cache.isNull());
    EXPECT_EQ(cache.pixel(3, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(cache.pixel(4, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(cache.pixel(5, 0) & 0xFFFFFF, 0xFBFBFBu);
    EXPECT_EQ(at(4, 4), 0x336699u);   // key
    EXPECT_EQ(at(7, 4), 0x336699u);   // 252 -> key
    EXPECT_EQ(at(8, 4), 0x336699u);   // within 3 on each channel
    EXPECT_EQ(at(9, 4), 0xFBFBFBu);   // 251 is drawn
    EXPECT_EQ(at(10, 4), 0xFFFFFBu);  // one channel 4 away is drawn
    EXPECT_EQ(at(6, 9), 0x0000FFu);
    EXPECT_EQ(at(3, 9), 0x336699u);   // outside the rectangle
}

TEST_F(PictureTest, DisabledPictureIsGreyedBitByBit)
{
    // Key green, then white, black and a mixed colour, two columns each.
    QImage image = solidImage(8, 8, qRgb(0, 255, 0));
    for (int y = 0; y < 8; ++y) {
        for (int x = 2; x < 4; ++x)
            image.setPixel(x, y, qRgb(255, 255, 255));
        for (int x = 4; x < 6; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
        for (int x = 6; x < 8; ++x)
            image.setPixel(x, y, qRgb(0x40, 0x80, 0xC0));
    }
    button.setPicture(makePicture(image));

    drawAt(RectL{4, 4, 12, 12});
    EXPECT_EQ(at(4, 5), 0x336699u);
    EXPECT_EQ(at(6, 5), 0xFFFFFFu);
    EXPECT_EQ(at(8, 5), 0x000000u);
    EXPECT_EQ(at(10, 5), 0x4080C0u);

    button.setEnabled(false);
    drawAt(RectL{4, 4, 12, 12});
    auto mix = [](int c, int face) { return (c & face) | (~c & 0x80); };
    EXPECT_EQ(at(4, 5), 0x336699u);  // transparent: the face stays
    EXPECT_EQ(at(6, 5), 0x336699u);  // white: the face stays
    EXPECT_EQ(at(8, 5), 0x808080u);  // black: grey
    EXPECT_EQ(at(10, 5), QRgb((mix(0x40, 0x33) << 16) | (mix(0x80, 0x66) << 8) | mix(0xC0, 0x99)));
    EXPECT_EQ(at(3, 5), 0x336699u);
}

TEST_F(PictureTest, IconIsDrawnWithItsOwnMaskAndNeverCached)
{
    QImage icon(4, 4, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    for (int y = 0; y < 4; ++y)
        for (int x = 2; x < 4; ++x)
            icon.setPixel(x, y, qRgba(255, 0, 0, 255));
    button.setPicture(makePicture(icon, true));
    drawAt(RectL{0, 0, 16, 16});
    EXPECT_TRUE(Probe::imageCache(button).isNull());
    EXPECT_EQ(at(1, 8), 0x336699u);
    EXPECT_EQ(at(14, 8), 0xFF0000u);
}

TEST_F(PictureTest, PressedCustomButtonDrawsOnePixelSmallerOnEverySide)
{
    QImage image = solidImage(40, 20, qRgb(0, 0, 255));
    image.setPixel(0, 0, qRgb(255, 255, 255));
    button.setPicture(makePicture(image));
    button.setButtonShape(ShapeCustom);
    ASSERT_EQ(button.size(), QSize(40, 20));

    drawAt(RectL{});
    EXPECT_EQ(at(39, 19), 0x0000FFu);
    EXPECT_EQ(at(0, 19), 0x0000FFu);

    Probe::stateFlags(button) |= StateButtonDown | StateHoverLook;
    drawAt(RectL{});
    EXPECT_EQ(at(39, 19), 0x336699u);
    EXPECT_EQ(at(0, 19), 0x336699u);
    EXPECT_EQ(at(39, 10), 0x336699u);
    EXPECT_EQ(at(1, 18), 0x0000FFu);
    EXPECT_EQ(at(38, 18), 0x0000FFu);
}

}  // namespace
