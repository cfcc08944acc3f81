// Face primitives and the two styles the windows use, checked at chosen pixels.

#include "tests/button/ButtonProbe.h"
#include "tests/button/FaceFixture.h"

#include "controls/button/ButtonColors.h"
#include "platform/raster/Painter.h"

#include <gtest/gtest.h>

#include <set>

using namespace ux;
using Probe = uxButtonsProbe;

namespace {

constexpr RgbValue kSentinel = rgb(1, 2, 3);
constexpr RgbValue kGreen = rgb(0, 131, 63);
constexpr RgbValue kWhite = 0xFFFFFF;
constexpr RgbValue kGrey = 0x808080;
const RgbValue kDark = ShiftColor(0x808080, -26);  // (102, 102, 102)

struct EdgesTest : ::testing::Test {
    EdgesTest()
    {
        button.resize(89, 41);
        Probe::prepare(button);
        raster::fillRect(*Probe::surface(button), raster::Rect{0, 0, 89, 41},
                         raster::Brush::solid(raster::Rgb::fromRef(kSentinel)));
    }
    RgbValue pixel(int x, int y) const
    {
        return RgbValue(Probe::surface(const_cast<uxButtons_H&>(button))->bitmap().pixel(x, y).ref());
    }
    uxButtons_H button;
    Probe::EdgePoints points{};
    Probe::EdgeColors colours{};
};

TEST_F(EdgesTest, RingPointsOfARectangle)
{
    colours.fill(-1);
    Probe::drawEdges(button, points, colours, -1);
    const std::array<PointL, 16> expected = {{{2, 38}, {2, 2}, {86, 2}, {86, 38}, {1, 38},
                                              {1, 39}, {1, 1}, {87, 1}, {87, 39}, {0, 39},
                                              {0, 40}, {0, 0}, {88, 0}, {88, 40}, {-1, 40}, {88, 40}}};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(points[std::size_t(i)], expected[std::size_t(i)]) << "entry " << i;
}

TEST_F(EdgesTest, EachSideInItsOwnColourAndSkippedSidesKeepTheirPixels)
{
    for (int k = 1; k <= 12; ++k)
        colours[std::size_t(k)] = rgb(10 * k, 0, 0);
    colours[11] = -1;  // outer right not drawn
    Probe::drawEdges(button, points, colours, -1);
    struct Case {
        int x, y;
        RgbValue expected;
    };
    const Case cases[] = {
        {2, 20, rgb(10, 0, 0)},  {44, 2, rgb(20, 0, 0)},  {86, 20, rgb(30, 0, 0)}, {44, 38, rgb(40, 0, 0)},
        {1, 20, rgb(50, 0, 0)},  {44, 1, rgb(60, 0, 0)},  {87, 20, rgb(70, 0, 0)}, {44, 39, rgb(80, 0, 0)},
        {0, 20, rgb(90, 0, 0)},  {44, 0, rgb(100, 0, 0)}, {88, 20, kSentinel},     {44, 40, rgb(120, 0, 0)},
        {0, 0, rgb(100, 0, 0)},  // a corner belongs to the side that starts there
        {88, 0, kSentinel},      // the top side leaves out its last point
        {88, 40, rgb(120, 0, 0)},
        {0, 40, rgb(120, 0, 0)},  // bottom-left corners are painted last, by the bottom side
        {3, 20, kSentinel},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixel(c.x, c.y), c.expected) << "(" << c.x << ", " << c.y << ")";
}

TEST_F(EdgesTest, AClosingRowOnlyWhereTheOuterBottomIsDrawn)
{
    // The closing row redraws the outer bottom side: with that side skipped, whatever pen was
    // selected before (here a stray blue one) leaves no row.
    struct Case {
        const char* name;
        qint32 otherSides;  // every other side, -1 skipped
    };
    for (const Case c : {Case{"every side skipped", -1}, Case{"only the outer bottom skipped", rgb(0, 200, 0)}}) {
        Probe::surface(button)->bitmap().fill(raster::Rgb::fromRef(std::uint32_t(kSentinel)));
        colours.fill(c.otherSides);
        colours[12] = -1;
        Probe::setPenBrush(button, 1, rgb(0, 0, 200));
        Probe::drawEdges(button, points, colours, -1);
        for (const int x : {1, 44, 87})
            EXPECT_EQ(pixel(x, 40), kSentinel) << c.name << ", x " << x;
    }
    // Drawn, the outer bottom is one straight row in its own colour.
    colours.fill(-1);
    colours[12] = rgb(120, 0, 0);
    Probe::drawEdges(button, points, colours, -1);
    EXPECT_EQ(pixel(0, 40), rgb(120, 0, 0));
    EXPECT_EQ(pixel(87, 40), rgb(120, 0, 0));
}

TEST_F(EdgesTest, DottedOuterRingOnlyWhenItsColourTakesANewPen)
{
    // The outer ring asks for a dotted pen (three on, three off), but a pen, and so a style, is
    // only made when the colour changes from the side drawn before.
    struct Case {
        const char* name;
        RgbValue outer;
        RgbValue expectedAt37;  // the left side runs upwards from y 40: 40..38 on, 37..35 off
    };
    const RgbValue red = rgb(200, 0, 0), blue = rgb(0, 0, 200);
    const Case cases[] = {{"same colour as the middle ring: solid", red, red}, {"new colour: dotted", blue, kSentinel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        raster::fillRect(*Probe::surface(button), raster::Rect{0, 0, 89, 41},
                         raster::Brush::solid(raster::Rgb::fromRef(kSentinel)));
        colours.fill(-1);
        for (int k = 5; k <= 8; ++k)
            colours[std::size_t(k)] = red;
        for (int k = 9; k <= 12; ++k)
            colours[std::size_t(k)] = c.outer;
        Probe::drawEdges(button, points, colours, 2);
        EXPECT_EQ(pixel(0, 38), c.outer);
        EXPECT_EQ(pixel(0, 37), c.expectedAt37);
        EXPECT_EQ(pixel(1, 20), red);  // the middle ring stays solid
    }
}

// ---- the two styles ----

struct StyleTest : FaceFixture {
    void press() { Probe::stateFlags(button) |= StateButtonDown | StateHoverLook; Probe::drawButton(button); }
};

TEST_F(StyleTest, HighlightFrameStates)
{
    struct Case {
        const char* name;
        std::function<void(StyleTest&)> arrange;
        RgbValue middleTopLeft, middleBottomRight, outerTopLeft, outerBottomRight, face;
    };
    const RgbValue shade = rgb(140, 140, 140), light = rgb(171, 171, 171);
    const Case cases[] = {
        {"normal", [](StyleTest&) {}, kWhite, kDark, kDark, kWhite, kGreen},
        {"pressed", [](StyleTest& t) { t.press(); }, shade, kDark, kDark, kWhite, shade},
        {"disabled", [](StyleTest& t) { t.button.setEnabled(false); }, kGreen, kGreen, kDark, kDark, kGreen},
        {"check, off", [](StyleTest& t) { t.button.setMode(ModeCheck); }, kWhite, kDark, kDark, kWhite, kGreen},
        {"check, on",
         [](StyleTest& t) {
             t.button.setMode(ModeCheck);
             t.button.setValue(true);
         },
         light, kDark, kDark, kWhite, light},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUpStyle(StyleHighlightFrame);
        Probe::stateFlags(button) = 0;
        button.setEnabled(true);
        button.setValue(false);
        button.setMode(ModeCommand);
        c.arrange(*this);
        Probe::drawButton(button);
        EXPECT_EQ(at(44, 1), c.middleTopLeft);
        EXPECT_EQ(at(1, 20), c.middleTopLeft);
        EXPECT_EQ(at(87, 20), c.middleBottomRight);
        EXPECT_EQ(at(44, 39), c.middleBottomRight);
        EXPECT_EQ(at(44, 0), c.outerTopLeft);
        EXPECT_EQ(at(0, 20), c.outerTopLeft);
        EXPECT_EQ(at(88, 20), c.outerBottomRight);
        EXPECT_EQ(at(44, 40), c.outerBottomRight);
        EXPECT_EQ(at(44, 2), c.face);  // no inner ring
        EXPECT_EQ(at(44, 20), c.face);
    }
}

TEST_F(StyleTest, HighlightFramePressedCaptionDoesNotMove)
{
    setUpStyle(StyleHighlightFrame, QStringLiteral("HELP"));
    const auto normal = pixelsOf(kWhite);
    ASSERT_FALSE(normal.empty());
    press();
    EXPECT_EQ(pixelsOf(kWhite), normal);
}

TEST_F(StyleTest, HighlightFrameDefaultLookHasALavenderOutlineAroundTheCaption)
{
    setUpStyle(StyleHighlightFrame, QStringLiteral("HELP"));
    const RectL cap = Probe::captionRect(button);
    EXPECT_NE(at(cap.left - 2, cap.top - 2), rgb(153, 153, 204));
    Probe::stateFlags(button) |= StateDefaultLook;
    Probe::drawButton(button);
    EXPECT_EQ(at(cap.left - 2, cap.top - 2), rgb(153, 153, 204));
    EXPECT_EQ(at(cap.right + 1, cap.bottom + 1), rgb(153, 153, 204));
    EXPECT_EQ(at(cap.left - 2, (cap.top + cap.bottom) / 2), rgb(153, 153, 204));
    EXPECT_EQ(at(44, 1), kWhite);  // the default look is raised like the normal one
}

TEST_F(StyleTest, HighlightFrameDisabledCaptionIsDrawnOnceInDarkGrey)
{
    setUpStyle(StyleHighlightFrame, QStringLiteral("HELP"));
    button.setEnabled(false);
    EXPECT_FALSE(pixelsOf(ShiftColor(0x808080, -16)).empty());
    EXPECT_TRUE(pixelsOf(kWhite).empty());
    EXPECT_TRUE(pixelsOf(kGrey).empty());
}

TEST_F(StyleTest, ThinEdgeRaisedAndSunken)
{
    setUpStyle(StyleThinEdge);
    EXPECT_EQ(at(44, 0), kWhite);
    EXPECT_EQ(at(0, 20), kWhite);
    EXPECT_EQ(at(88, 20), kGrey);
    EXPECT_EQ(at(44, 40), kGrey);
    EXPECT_EQ(at(44, 1), kGreen);

    Probe::stateFlags(button) |= StateDefaultLook;  // default look looks the same
    Probe::drawButton(button);
    EXPECT_EQ(at(44, 0), kWhite);

    Probe::stateFlags(button) = 0;
    press();
    EXPECT_EQ(at(44, 0), kGrey);
    EXPECT_EQ(at(88, 20), kWhite);
    EXPECT_EQ(at(44, 20), kGreen);

    Probe::stateFlags(button) = 0;
    button.setMode(ModeCheck);
    button.setValue(true);  // latched: sunken, on the light face
    EXPECT_EQ(at(44, 0), kGrey);
    EXPECT_EQ(at(44, 40), kWhite);
    EXPECT_EQ(at(44, 20), rgb(223, 223, 223));
}

TEST_F(StyleTest, ThinEdgePressedCaptionMovesOnePixel)
{
    setUpStyle(StyleThinEdge, QStringLiteral("Annulla"));
    const auto normal = pixelsOf(kWhite);
    ASSERT_FALSE(normal.empty());
    press();
    std::set<std::pair<int, int>> moved;
    for (const auto& [x, y] : normal)
        moved.insert({x + 1, y + 1});
    EXPECT_EQ(pixelsOf(kWhite), moved);
}

TEST_F(StyleTest, ThinEdgeDisabledCaptionIsEngraved)
{
    setUpStyle(StyleThinEdge, QStringLiteral("Continua"));
    const auto enabled = pixelsOf(kWhite);
    button.setEnabled(false);
    // Grey at the normal place over a white copy one pixel down-right.
    EXPECT_EQ(pixelsOf(kGrey), enabled);
    EXPECT_FALSE(pixelsOf(kWhite).empty());
}

TEST_F(StyleTest, DisabledCheckButtonCaptionIsFlatGrey)
{
    setUpStyle(StyleThinEdge, QStringLiteral("Continua"));
    button.setMode(ModeCheck);
    const auto enabled = pixelsOf(kWhite);
    ASSERT_FALSE(enabled.empty());
    button.setEnabled(false);
    EXPECT_EQ(pixelsOf(kGrey), enabled);
    EXPECT_TRUE(pixelsOf(kWhite).empty());
}

TEST_F(StyleTest, RaisedCaptionHasShadesAboveAndBelow)
{
    setUpStyle(StyleThinEdge, QStringLiteral("HELP"));
    const auto flat = pixelsOf(kWhite);
    ASSERT_FALSE(flat.empty());
    button.setCaptionStyle(CaptionRaised);
    const auto main = pixelsOf(kWhite);
    const auto lighter = pixelsOf(ShiftColor(kGreen, 40));
    const auto darker = pixelsOf(ShiftColor(kGreen, -40));
    ASSERT_FALSE(main.empty());
    ASSERT_FALSE(lighter.empty());
    ASSERT_FALSE(darker.empty());
    const auto top = [](const std::set<std::pair<int, int>>& s) {
        int y = 1000;
        for (const auto& p : s)
            y = std::min(y, p.second);
        return y;
    };
    const auto bottom = [](const std::set<std::pair<int, int>>& s) {
        int y = -1;
        for (const auto& p : s)
            y = std::max(y, p.second);
        return y;
    };
    // The caption rectangle grew by 2 for the effect and the main text sits one pixel lower
    // than the rectangle; the lighter copy is a pixel up-left, the darker one down-right.
    EXPECT_EQ(top(lighter), top(main) - 1);
    EXPECT_EQ(bottom(darker), bottom(main) + 1);
}

TEST_F(StyleTest, FocusOutlineGoesAroundThePictureWhenThereIsNoCaption)
{
    setUpStyle(StyleHighlightFrame);
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.setPixel(0, 0, qRgb(255, 255, 255));  // the top-left colour is transparent: keep the red opaque
    button.setPicture(makePicture(image));
    ASSERT_EQ(Probe::pictureRect(button), (RectL{4, 12, 20, 28}));
    Probe::stateFlags(button) |= StateDefaultLook;
    Probe::drawButton(button);
    const RgbValue lavender = rgb(153, 153, 204);
    EXPECT_EQ(at(3, 11), lavender);
    EXPECT_EQ(at(20, 28), lavender);
    EXPECT_EQ(at(12, 20), rgb(255, 0, 0));  // the picture itself
}

TEST_F(StyleTest, FocusInsideTheEdgeIsDottedOrASolidOutlineThatIncludesItsFarEdges)
{
    // Thin edge: the focus sits at (4, 4, 85, 37). Dotted, it inverts every other outline pixel
    // from its top-right corner (84, 4) on, here those whose x + y is even (right and bottom
    // exclusive); solid (a latched button), it is drawn black through (85, 37).
    setUpStyle(StyleThinEdge);
    Probe::stateFlags(button) |= StateDefaultLook;
    Probe::drawButton(button);
    const RgbValue inverted = kGreen ^ 0xFFFFFF;
    EXPECT_EQ(at(4, 4), inverted);
    EXPECT_EQ(at(5, 4), kGreen);
    EXPECT_EQ(at(4, 5), kGreen);
    EXPECT_EQ(at(84, 4), inverted);
    EXPECT_EQ(at(84, 36), inverted);
    EXPECT_EQ(at(83, 36), kGreen);
    EXPECT_EQ(at(84, 5), kGreen);
    EXPECT_EQ(at(85, 5), kGreen);
    EXPECT_EQ(at(6, 37), kGreen);

    button.setMode(ModeCheck);
    button.setValue(true);
    const RgbValue light = rgb(223, 223, 223);
    for (const auto& [x, y] : {std::pair{4, 4}, {85, 4}, {85, 37}, {4, 37}, {85, 20}, {40, 37}})
        EXPECT_EQ(at(x, y), 0) << "(" << x << ", " << y << ")";
    EXPECT_EQ(at(86, 20), light);
    EXPECT_EQ(at(3, 20), light);
    EXPECT_EQ(at(40, 38), light);
}

TEST_F(StyleTest, GradientFaceByHoverAndValue)
{
    // A gradient gives way to the hover colour only while that differs from the gradient
    // colour, and never shows on a set check button, which is filled plainly.
    setUpStyle(StyleHighlightFrame);
    button.setGradientColor(0x0000C000);
    button.setGradientMode(GradientVerticalReverse);
    const RgbValue top = at(5, 3), bottom = at(5, 38);
    ASSERT_NE(top, bottom);

    Probe::isHovering(button) = true;
    button.setHoverBackColor(kWhite);
    Probe::drawButton(button);
    EXPECT_EQ(at(5, 3), kWhite);
    EXPECT_EQ(at(5, 38), kWhite);

    button.setHoverBackColor(0x0000C000);
    Probe::drawButton(button);
    EXPECT_EQ(at(5, 3), top);
    EXPECT_EQ(at(5, 38), bottom);

    Probe::isHovering(button) = false;
    button.setMode(ModeCheck);
    button.setValue(true);
    EXPECT_EQ(at(5, 3), rgb(171, 171, 171));
    EXPECT_EQ(at(5, 38), rgb(171, 171, 171));
}

TEST_F(StyleTest, DisabledGradientCaptionIsEngravedEvenWithAStyleCaptionColour)
{
    // The highlight frame hands a caption colour of its own, but under a gradient a disabled
    // caption is white one pixel down-right with grey on top at its normal place.
    setUpStyle(StyleHighlightFrame, QStringLiteral("HELP"));
    button.setGradientColor(0x0000C000);
    button.setGradientMode(GradientVerticalReverse);
    const auto enabled = pixelsOf(kWhite);
    ASSERT_FALSE(enabled.empty());
    button.setEnabled(false);
    EXPECT_EQ(pixelsOf(kGrey), enabled);
    std::set<std::pair<int, int>> whiteExpected;
    for (const auto& [x, y] : enabled)
        if (!enabled.count({x + 1, y + 1}))
            whiteExpected.insert({x + 1, y + 1});
    EXPECT_EQ(pixelsOf(kWhite), whiteExpected);
    EXPECT_TRUE(pixelsOf(ShiftColor(0x808080, -16)).empty());
}

TEST_F(StyleTest, WindowShapeTrimsCornerPixelsByStyle)
{
    // Which corner pixels of an 89 x 41 rectangle the window keeps: top-left, top-right,
    // bottom-left, bottom-right. The highlight frame drops the two where its etched rings turn
    // colour, only while enabled.
    struct Case {
        const char* name;
        int style;
        bool enabled;
        bool kept[4];
    };
    const Case cases[] = {
        {"highlight frame", StyleHighlightFrame, true, {true, false, false, true}},
        {"highlight frame, disabled", StyleHighlightFrame, false, {true, true, true, true}},
        {"thin edge", StyleThinEdge, true, {true, true, true, true}},
        {"framed bevel", StyleFramedBevel, true, {false, false, false, false}},
    };
    const QPoint corners[4] = {{0, 0}, {88, 0}, {0, 40}, {88, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUpStyle(c.style);
        button.setEnabled(c.enabled);
        const QRegion shape = button.mask().isEmpty() ? QRegion(button.rect()) : button.mask();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(shape.contains(corners[i]), c.kept[i]) << "corner " << i;
        EXPECT_TRUE(shape.contains(QPoint(1, 0)));
        EXPECT_TRUE(shape.contains(QPoint(87, 40)));
    }
}

TEST_F(StyleTest, PressedContentShiftAndHiddenCaptionByShape)
{
    // A pressed rectangle moves its caption one pixel right and down, an elliptic face only
    // down; from shape 5 on the caption shows only while the value is set.
    struct Case {
        const char* name;
        int shape;
        int dx, dy;
    };
    const Case cases[] = {{"rectangle", ShapeRectangle, 1, 1}, {"oval", ShapeOvalShaded, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUpStyle(StyleThinEdge, QStringLiteral("HELP"));
        button.setButtonShape(c.shape);
        Probe::stateFlags(button) = 0;
        Probe::drawButton(button);
        const auto normal = pixelsOf(kWhite);
        ASSERT_FALSE(normal.empty());
        press();
        std::set<std::pair<int, int>> moved;
        for (const auto& [x, y] : normal)
            moved.insert({x + c.dx, y + c.dy});
        EXPECT_EQ(pixelsOf(kWhite), moved);
    }

    setUpStyle(StyleThinEdge, QStringLiteral("HELP"));
    Probe::stateFlags(button) = 0;
    button.setMode(ModeCheck);
    button.setButtonShape(ShapeOvalShadedBare);
    EXPECT_TRUE(pixelsOf(kWhite).empty());
    button.setValue(true);
    EXPECT_FALSE(pixelsOf(kWhite).empty());
}

}  // namespace
