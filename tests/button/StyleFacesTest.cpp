// The six face styles beyond the launcher's two, checked at chosen pixels of an 89 x 41 button:
// x 0, 1, 2 (and 88, 87, 86) are the outer, middle and inner rings at the sides, y 0, 1, 2 (and
// 40, 39, 38) at the top and bottom.

#include "tests/button/ButtonProbe.h"
#include "tests/button/FaceFixture.h"

#include "controls/button/ButtonColors.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace ux;
using Probe = uxButtonsProbe;

namespace {

constexpr RgbValue kGreen = rgb(0, 131, 63);
constexpr RgbValue kWhite = 0xFFFFFF;
constexpr RgbValue kGrey = 0x808080;
constexpr RgbValue kBlack = 0;
constexpr RgbValue kLightGrey = rgb(233, 233, 233);

struct FacesTest : FaceFixture {
    void redraw(quint16 flags)
    {
        Probe::stateFlags(button) = flags;
        Probe::drawButton(button);
    }
    void latch()
    {
        button.setMode(ModeCheck);
        button.setValue(true);
    }
};

constexpr quint16 kPressed = StateButtonDown | StateHoverLook;

// Mid-side pixels of the three rings: top-left sides read at the top, bottom-right ones at the right.
struct Rings {
    RgbValue innerTopLeft, innerBottomRight, middleTopLeft, middleBottomRight, outerTopLeft, outerBottomRight;
};

void expectRings(const FacesTest& t, const Rings& r)
{
    EXPECT_EQ(t.at(44, 2), r.innerTopLeft) << "inner top";
    EXPECT_EQ(t.at(2, 20), r.innerTopLeft) << "inner left";
    EXPECT_EQ(t.at(86, 20), r.innerBottomRight) << "inner right";
    EXPECT_EQ(t.at(44, 38), r.innerBottomRight) << "inner bottom";
    EXPECT_EQ(t.at(44, 1), r.middleTopLeft) << "middle top";
    EXPECT_EQ(t.at(1, 20), r.middleTopLeft) << "middle left";
    EXPECT_EQ(t.at(87, 20), r.middleBottomRight) << "middle right";
    EXPECT_EQ(t.at(44, 39), r.middleBottomRight) << "middle bottom";
    EXPECT_EQ(t.at(44, 0), r.outerTopLeft) << "outer top";
    EXPECT_EQ(t.at(0, 20), r.outerTopLeft) << "outer left";
    EXPECT_EQ(t.at(88, 20), r.outerBottomRight) << "outer right";
    EXPECT_EQ(t.at(44, 40), r.outerBottomRight) << "outer bottom";
}

struct StateCase {
    const char* name;
    std::function<void(FacesTest&)> arrange;
    std::function<Rings(const FacesTest&)> expected;
};

void runStates(FacesTest& t, int style, std::initializer_list<StateCase> cases)
{
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        t.button.setMode(ModeCommand);
        t.button.setValue(false);
        t.button.setEnabled(true);
        t.setUpStyle(style);
        Probe::stateFlags(t.button) = 0;
        c.arrange(t);
        expectRings(t, c.expected(t));
    }
}

RgbValue face(const FacesTest& t) { return Probe::faceColor(t.button); }
RgbValue lightFace(const FacesTest& t) { return Probe::faceLightColor(t.button); }

// ---- classic ----

TEST_F(FacesTest, ClassicRingsByState)
{
    runStates(*this, StyleClassic,
              {
                  {"normal", [](FacesTest& t) { t.redraw(0); },
                   [](const FacesTest& t) { return Rings{face(t), face(t), kLightGrey, kGrey, kWhite, kBlack}; }},
                  {"default look: black frame, then white and black, then light grey and grey",
                   [](FacesTest& t) { t.redraw(StateDefaultLook); },
                   [](const FacesTest&) { return Rings{kLightGrey, kGrey, kWhite, kBlack, kBlack, kBlack}; }},
                  {"pressed with the default look: black frame and one grey line inside",
                   [](FacesTest& t) { t.redraw(StateDefaultLook | kPressed); },
                   [](const FacesTest& t) { return Rings{face(t), face(t), face(t), kGrey, kBlack, kBlack}; }},
                  {"pressed without it keeps the white highlight", [](FacesTest& t) { t.redraw(kPressed); },
                   [](const FacesTest& t) { return Rings{face(t), face(t), face(t), kGrey, kWhite, kBlack}; }},
                  {"latched check button: sunken outer ring", [](FacesTest& t) { t.latch(); },
                   [](const FacesTest& t) {
                       return Rings{lightFace(t), lightFace(t), lightFace(t), kLightGrey, kBlack, kWhite};
                   }},
              });
}

TEST_F(FacesTest, ClassicFocusOutlineColourFollowsLatchAndShape)
{
    // A latched button draws a solid black outline inside the edge; a slanted one that is not
    // latched draws its outline a shade darker than its face.
    setUpStyle(StyleClassic);
    latch();
    redraw(StateDefaultLook);
    EXPECT_EQ(at(4, 20), kBlack);
    EXPECT_EQ(at(44, 4), kBlack);
    EXPECT_EQ(at(85, 37), kBlack);  // this outline includes its far edges
    EXPECT_EQ(at(44, 20), lightFace(*this));

    button.setValue(false);
    button.setMode(ModeCommand);
    button.setButtonShape(ShapeSlantRight);
    redraw(StateDefaultLook);
    EXPECT_EQ(at(44, 4), ShiftColor(face(*this), -48));
}

TEST_F(FacesTest, ClassicFocusDotsStartAtTheTopRightCorner)
{
    // The dotted focus rectangle (4, 4, 85, 37) inverts every other outline pixel counted from
    // its top-right corner (84, 4), here those whose x + y is even: its top and left edges start
    // at (4, 4); nothing else on or in it changes.
    setUpStyle(StyleClassic);
    redraw(StateDefaultLook);
    const RgbValue dot = face(*this) ^ 0xFFFFFF;
    for (int y = 4; y < 37; ++y)
        for (int x = 4; x < 85; ++x) {
            const bool outline = x == 4 || x == 84 || y == 4 || y == 36;
            EXPECT_EQ(at(x, y), outline && (x + y) % 2 == 0 ? dot : face(*this)) << x << "," << y;
        }
}

TEST_F(FacesTest, ClassicCaptionWhenDisabled)
{
    // Engraved (white down-right, grey in place) for a command button; flat grey, once, for a
    // check button.
    setUpStyle(StyleClassic, QStringLiteral("HELP"));
    const auto enabled = pixelsOf(kWhite);
    ASSERT_FALSE(enabled.empty());
    button.setEnabled(false);
    EXPECT_EQ(pixelsOf(kGrey), enabled);
    EXPECT_FALSE(pixelsOf(kWhite).empty());

    button.setMode(ModeCheck);
    Probe::drawButton(button);
    EXPECT_EQ(pixelsOf(kGrey), enabled);
    EXPECT_TRUE(pixelsOf(kWhite).empty());
}

TEST_F(FacesTest, OvalShapesDrawNoRings)
{
    for (int style : {StyleClassic, StyleFramedBevel, StyleSoftBevel, StyleRoundedBlack}) {
        SCOPED_TRACE(style);
        setUpStyle(style);
        button.setButtonShape(ShapeOvalShaded);
        redraw(StateDefaultLook);
        EXPECT_EQ(at(44, 1), face(*this));
        EXPECT_EQ(at(86, 20), face(*this));
        button.setButtonShape(ShapeRectangle);
    }
}

// ---- framed bevel ----

TEST_F(FacesTest, FramedBevelRingsByState)
{
    const Rings raised{kWhite, kGrey, kWhite, kGrey, kBlack, kBlack};
    const Rings sunken{kGrey, kWhite, kGrey, kWhite, kBlack, kBlack};
    runStates(*this, StyleFramedBevel,
              {
                  {"normal", [](FacesTest& t) { t.redraw(0); }, [raised](const FacesTest&) { return raised; }},
                  {"default look alone changes nothing", [](FacesTest& t) { t.redraw(StateDefaultLook); },
                   [raised](const FacesTest&) { return raised; }},
                  {"pressed", [](FacesTest& t) { t.redraw(kPressed); }, [sunken](const FacesTest&) { return sunken; }},
                  {"latched", [](FacesTest& t) { t.latch(); }, [sunken](const FacesTest&) { return sunken; }},
              });
    // The latched button's solid focus outline is black.
    redraw(StateDefaultLook);
    EXPECT_EQ(at(44, 4), kBlack);
}

// ---- soft bevel ----

TEST_F(FacesTest, SoftBevelRingsByState)
{
    const RgbValue light = ShiftColor(rgb(223, 223, 223), +8);
    const Rings raised{0, 0, light, kGrey, light, kGrey};
    const Rings sunken{0, 0, kGrey, light, kGrey, light};
    auto withFace = [](Rings r, RgbValue f) {
        r.innerTopLeft = r.innerBottomRight = f;
        return r;
    };
    runStates(*this, StyleSoftBevel,
              {
                  {"normal", [](FacesTest& t) { t.redraw(0); },
                   [=](const FacesTest& t) { return withFace(raised, face(t)); }},
                  {"default look draws like normal", [](FacesTest& t) { t.redraw(StateDefaultLook); },
                   [=](const FacesTest& t) { return withFace(raised, face(t)); }},
                  {"pressed", [](FacesTest& t) { t.redraw(kPressed); },
                   [=](const FacesTest& t) { return withFace(sunken, face(t)); }},
                  {"latched", [](FacesTest& t) { t.latch(); },
                   [=](const FacesTest& t) { return withFace(sunken, lightFace(t)); }},
              });
}

// ---- rounded blue ----

TEST_F(FacesTest, RoundedBlueGlowByState)
{
    // Inner top (y 2) and middle top (y 1) pixels; the frame and its rounded corners stay dark blue.
    const RgbValue frame = rgb(0, 60, 115);
    struct Case {
        const char* name;
        std::function<void(FacesTest&)> arrange;
        RgbValue innerTop, middleTop;  // 0 here: shades of the face, checked below
    };
    const Case cases[] = {
        {"default look glows blue", [](FacesTest& t) { t.redraw(StateDefaultLook); }, rgb(189, 215, 247),
         rgb(191, 223, 255)},
        {"hover glows orange", [](FacesTest& t) {
             Probe::isHovering(t.button) = true;
             t.redraw(StateHoverLook | StateDefaultLook);
         },
         rgb(255, 219, 140), rgb(255, 233, 166)},
        {"hover wins over a latched button", [](FacesTest& t) {
             t.latch();
             Probe::isHovering(t.button) = true;
             t.redraw(StateHoverLook);
         },
         rgb(255, 219, 140), rgb(255, 233, 166)},
        {"latched with the default look glows blue", [](FacesTest& t) {
             t.latch();
             t.redraw(StateDefaultLook);
         },
         rgb(189, 215, 247), rgb(191, 223, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button.setMode(ModeCommand);
        button.setValue(false);
        Probe::isHovering(button) = false;
        setUpStyle(StyleRoundedBlue);
        c.arrange(*this);
        EXPECT_EQ(at(44, 2), c.innerTop);
        EXPECT_EQ(at(44, 1), c.middleTop);
        EXPECT_EQ(at(44, 0), frame);
        EXPECT_EQ(at(88, 20), frame);
        EXPECT_EQ(at(1, 1), frame);
        EXPECT_EQ(at(87, 39), frame);
    }

    // Normal, pressed, and latched without the default look: shades of the base colour.
    button.setMode(ModeCommand);
    button.setValue(false);
    Probe::isHovering(button) = false;
    setUpStyle(StyleRoundedBlue);
    redraw(0);
    const RgbValue base = face(*this);
    EXPECT_EQ(at(44, 2), ShiftColor(base, +10, true));
    EXPECT_EQ(at(44, 1), ShiftColor(base, +16, true));
    EXPECT_EQ(at(87, 20), ShiftColor(base, -36, true));
    redraw(kPressed);
    EXPECT_EQ(at(44, 2), ShiftColor(base, -24, true));
    EXPECT_EQ(at(86, 20), base);
    // The pressed command face starts from the shade colour, shaded down the face like any other.
    EXPECT_EQ(at(44, 20), ShiftColor(Probe::faceShadeColor(button), -12, true));
    latch();
    redraw(0);
    EXPECT_EQ(at(44, 1), ShiftColor(lightFace(*this), -32, true));
}

TEST_F(FacesTest, RoundedBlueWithoutFocusRectShowsNoGlowAndNeverAFocusRectangle)
{
    setUpStyle(StyleRoundedBlue);
    button.setShowFocusRect(false);
    redraw(StateDefaultLook);
    EXPECT_EQ(at(44, 2), ShiftColor(face(*this), +10, true));
    button.setShowFocusRect(true);
    redraw(StateDefaultLook);
    // Where other styles put the focus rectangle the face's shading goes on undisturbed.
    EXPECT_EQ(at(4, 20), at(6, 20));
    EXPECT_EQ(at(40, 4), at(41, 4));
}

TEST_F(FacesTest, RoundedBlueDisabled)
{
    setUpStyle(StyleRoundedBlue, QStringLiteral("HELP"));
    const auto enabled = pixelsOf(kWhite);
    ASSERT_FALSE(enabled.empty());
    button.setEnabled(false);
    const RgbValue base = face(*this);
    const RgbValue fill = ShiftColor(base, -24, true);
    EXPECT_EQ(at(44, 0), ShiftColor(base, -84, true));
    EXPECT_EQ(at(1, 1), ShiftColor(base, -84, true));
    EXPECT_EQ(at(44, 2), fill);  // no inner rings
    EXPECT_EQ(at(44, 1), fill);
    // The caption once, in a dark shade of the fill, with no grey second pass.
    EXPECT_EQ(pixelsOf(ShiftColor(fill, -104, true)), enabled);
    EXPECT_TRUE(pixelsOf(kGrey).empty());
}

// ---- flat ----

TEST_F(FacesTest, FlatEdgeOnlyWhenHoveredOrLatched)
{
    auto faceAll = [](RgbValue f) { return Rings{f, f, f, f, f, f}; };
    const Rings raisedEdge{0, 0, 0, 0, kWhite, kGrey};
    const Rings sunkenEdge{0, 0, 0, 0, kGrey, kWhite};
    auto onFace = [](Rings r, RgbValue f) {
        r.innerTopLeft = r.innerBottomRight = r.middleTopLeft = r.middleBottomRight = f;
        return r;
    };
    runStates(*this, StyleFlat,
              {
                  {"run time, at rest: no ring at all", [](FacesTest& t) { t.redraw(0); },
                   [=](const FacesTest& t) { return faceAll(face(t)); }},
                  {"hovered: raised", [](FacesTest& t) { t.redraw(StateHoverLook); },
                   [=](const FacesTest& t) { return onFace(raisedEdge, face(t)); }},
                  {"pressed: sunken", [](FacesTest& t) { t.redraw(kPressed); },
                   [=](const FacesTest& t) { return onFace(sunkenEdge, face(t)); }},
                  {"latched: sunken", [](FacesTest& t) { t.latch(); },
                   [=](const FacesTest& t) { return onFace(sunkenEdge, lightFace(t)); }},
              });
}

TEST_F(FacesTest, FlatGradientAtRestRunsToTheBottomRow)
{
    // No edge at rest: the bottom row is the gradient's, not a row in some band's colour.
    for (const int mode : {GradientHorizontal, GradientHorizontalReverse}) {
        SCOPED_TRACE(mode);
        setUpStyle(StyleFlat);
        button.setGradientColor(rgb(255, 255, 0));
        button.setGradientMode(mode);
        redraw(0);
        for (const int x : {1, 20, 44, 70, 87})
            EXPECT_EQ(at(x, 40), at(x, 39)) << "x " << x;
    }
}

TEST_F(FacesTest, FlatDesignOutlineIsDottedInAShadeOfTheContainer)
{
    struct Case {
        const char* name;
        OleColor container;
        RgbValue outline;
    };
    const Case cases[] = {
        {"grey container", rgb(200, 200, 200), ShiftColor(rgb(200, 200, 200), -64)},
        {"black container: white outline", 0, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUpStyle(StyleFlat);
        button.setAmbientUserMode(false);
        button.setAmbientBackColor(c.container);
        button.NotifyAmbientChanged(QStringLiteral("BackColor"));
        redraw(0);
        int drawn = 0, gaps = 0;
        for (int x = 1; x < 87; ++x)
            (at(x, 0) == c.outline ? drawn : gaps) += 1;
        EXPECT_GT(drawn, 20);
        EXPECT_GT(gaps, 20);  // dotted
        EXPECT_EQ(at(44, 1), face(*this));
    }
}

TEST_F(FacesTest, FlatFocusColourByShape)
{
    // Black on a rectangle; a shade of the container on a slanted shape.
    setUpStyle(StyleFlat);
    button.setAmbientBackColor(rgb(200, 200, 200));
    button.NotifyAmbientChanged(QStringLiteral("BackColor"));
    button.setMode(ModeCheck);
    button.setValue(true);
    redraw(StateDefaultLook);
    EXPECT_EQ(at(44, 4), kBlack);  // solid outline while the value is set
    button.setValue(false);
    button.setMode(ModeCommand);
    button.setButtonShape(ShapeSlantRight);
    redraw(StateDefaultLook);
    EXPECT_EQ(at(44, 4), ShiftColor(rgb(200, 200, 200), -32));
}

// ---- rounded black ----

TEST_F(FacesTest, RoundedBlackRaisedAndInverted)
{
    setUpStyle(StyleRoundedBlack, QStringLiteral("HELP"));
    redraw(0);
    const RgbValue f = face(*this);
    const RgbValue lt = ShiftColor(f, +31, true), dk = ShiftColor(f, -64, true);
    expectRings(*this, Rings{kWhite, f, lt, dk, kBlack, kBlack});
    struct Pixel {
        int x, y;
        RgbValue expected;
    };
    // Rounded corners: the left ones take a white pixel at (3, 3), the right ones a face pixel.
    for (const Pixel& p : {Pixel{3, 3, kWhite}, Pixel{2, 2, lt}, Pixel{1, 1, kBlack}, Pixel{1, 39, kBlack},
                           Pixel{1, 38, f}, Pixel{85, 37, f}, Pixel{86, 1, f}, Pixel{86, 38, dk},
                           Pixel{87, 39, kBlack}, Pixel{87, 1, kBlack}})
        EXPECT_EQ(at(p.x, p.y), p.expected) << "(" << p.x << ", " << p.y << ")";
    EXPECT_FALSE(pixelsOf(kWhite).empty());  // caption in the ForeColor

    // Pressed: dark face, caption in the face colour, sunken grey bevel, black frame.
    redraw(kPressed);
    EXPECT_EQ(at(44, 20), Probe::faceShadeColor(button));
    expectRings(*this, Rings{ShiftColor(kGrey, -32), kGrey, ShiftColor(kGrey, -64), ShiftColor(kGrey, -16), kBlack,
                             kBlack});
    EXPECT_FALSE(pixelsOf(f).empty());
    EXPECT_TRUE(pixelsOf(kWhite).empty());
}

TEST_F(FacesTest, RoundedBlackCheckButton)
{
    setUpStyle(StyleRoundedBlack, QStringLiteral("HELP"));
    button.setHoverForeColor(rgb(255, 0, 0));
    button.setMode(ModeCheck);
    // Held down but not yet set: the normal raised look.
    Probe::pressedLook(button) = true;
    redraw(kPressed);
    EXPECT_EQ(at(44, 2), kWhite);
    Probe::pressedLook(button) = false;

    // Set and hovered: inverted, and the caption keeps the face colour instead of the hover colour.
    button.setValue(true);
    Probe::isHovering(button) = true;
    redraw(StateHoverLook);
    EXPECT_EQ(at(44, 2), ShiftColor(kGrey, -32));
    EXPECT_TRUE(pixelsOf(rgb(255, 0, 0)).empty());
    EXPECT_FALSE(pixelsOf(face(*this)).empty());
    EXPECT_EQ(button.HoverForeColor(), rgb(255, 0, 0));  // restored after drawing
}

TEST_F(FacesTest, RoundedBlackGradientKeepsTheFaceWhenPressed)
{
    // The gradient runs from the fill to the gradient colour raised by 31. With a gradient colour
    // 31 below the face the two ends meet, so a pressed command button (which keeps faceColor as
    // its fill under a gradient) shows one even colour from top to bottom.
    setUpStyle(StyleRoundedBlack);
    button.setBackColor(rgb(100, 130, 160));
    const RgbValue f = face(*this);
    const RgbValue below = ShiftColor(f, -31);
    ASSERT_EQ(ShiftColor(below, +31), f);
    button.setGradientColor(below);
    button.setGradientMode(GradientVertical);
    for (quint16 flags : {quint16(0), kPressed}) {
        SCOPED_TRACE(flags);
        redraw(flags);
        EXPECT_EQ(at(44, 3), f);
        EXPECT_EQ(at(44, 20), f);
        EXPECT_EQ(at(44, 37), f);
    }
}

TEST_F(FacesTest, RoundedBlackFocusSurroundsTheCaption)
{
    setUpStyle(StyleRoundedBlack, QStringLiteral("HELP"));
    button.setForeColor(rgb(0, 0, 160));
    redraw(StateDefaultLook);
    const RectL cap = Probe::captionRect(button);
    // A dotted rectangle in the caption colour, one or two pixels outside the caption.
    int outline = 0;
    for (int x = cap.left - 2; x <= cap.right + 1; ++x)
        outline += at(x, cap.top - 2) != face(*this) || at(x, cap.top - 1) != face(*this);
    EXPECT_GT(outline, 3);
    EXPECT_EQ(at(4, 20), face(*this));  // nothing inside the edge
}

// ---- shaped buttons ----

TEST_F(FacesTest, RoundedCornerPixelsOnlyOnTheStraightSide)
{
    // A left-slanted shape rounds only its right corners, a right-slanted one only its left ones.
    // Each pixel below is the one the renderer sets; on the slanted side the same spot keeps the face.
    const RgbValue blueFrame = rgb(0, 60, 115);
    struct Case {
        const char* name;
        int style, shape;
        int setX, setY;     // a corner pixel on the straight side
        int skipX, skipY;   // its mirror on the slanted side, left alone
        bool rightSideSet;  // which side is straight
    };
    const Case cases[] = {
        {"rounded black, left slant", StyleRoundedBlack, ShapeSlantLeft, 85, 37, 1, 39, true},
        {"rounded black, right slant", StyleRoundedBlack, ShapeSlantRight, 3, 3, 87, 39, false},
        {"rounded blue, left slant", StyleRoundedBlue, ShapeSlantLeft, 87, 1, 1, 39, true},
        {"rounded blue, right slant", StyleRoundedBlue, ShapeSlantRight, 1, 1, 87, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUpStyle(c.style);
        button.setButtonShape(c.shape);
        redraw(0);
        const RgbValue f = face(*this);
        RgbValue expected = blueFrame;
        if (c.style == StyleRoundedBlack)
            expected = c.rightSideSet ? f : kWhite;  // (W-4, H-4) takes the face, (3, 3) white
        EXPECT_EQ(at(c.setX, c.setY), expected);
        EXPECT_NE(at(c.skipX, c.skipY), c.style == StyleRoundedBlack ? RgbValue(kBlack) : blueFrame);
        if (c.style == StyleRoundedBlack) {
            EXPECT_EQ(at(c.rightSideSet ? 87 : 1, 1), kBlack);
        }
        button.setButtonShape(ShapeRectangle);
    }
}

TEST_F(FacesTest, RoundedBlueOvalIsOutlinedByTheRegionFrame)
{
    // Blue with the default look, orange while hovering, no outline otherwise: the top of the
    // ellipse (x 44, y 1) shows it.
    struct Case {
        const char* name;
        bool hovering;
        quint16 flags;
        RgbValue outline;
    };
    const Case cases[] = {
        {"default look", false, StateDefaultLook, rgb(107, 130, 239)},
        {"hovering", true, StateDefaultLook, rgb(231, 150, 0)},
        {"hovering without the default look", true, 0, rgb(231, 150, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUpStyle(StyleRoundedBlue);
        button.setButtonShape(ShapeOvalShaded);
        Probe::isHovering(button) = c.hovering;
        redraw(c.flags);
        EXPECT_EQ(at(44, 1), c.outline);
    }
    Probe::isHovering(button) = false;
    redraw(0);
    EXPECT_NE(at(44, 1), rgb(107, 130, 239));
    EXPECT_NE(at(44, 1), rgb(231, 150, 0));
}

TEST_F(FacesTest, FlatOvalShowsADottedEllipseOnlyInAWindowDesign)
{
    setUpStyle(StyleFlat);
    button.setButtonShape(ShapeOvalShaded);
    button.setAmbientBackColor(rgb(200, 200, 200));
    button.NotifyAmbientChanged(QStringLiteral("BackColor"));
    const RgbValue pen = ShiftColor(rgb(200, 200, 200), -32);
    auto onTopRow = [this, pen] {
        int n = 0;
        for (int x = 30; x < 59; ++x)
            n += at(x, 0) == pen;
        return n;
    };
    redraw(0);
    EXPECT_EQ(onTopRow(), 0);
    button.setAmbientUserMode(false);
    redraw(0);
    const int drawn = onTopRow();
    EXPECT_GT(drawn, 5);
    EXPECT_LT(drawn, 25);  // dotted, not solid
}

}  // namespace
