// The six face styles beyond the launcher's two, checked at chosen pixels of an 89 x 41 button:
// x 0, 1, 2 (and 88, 87, 86) are the outer, middle and inner rings at the sides, y 0, 1, 2 (and
// 40, 39, 38) at the top and bottom.

#include "tests/button/ButtonProbe.h"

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

struct FacesTest : ::testing::Test {
    FacesTest() { button.resize(89, 41); }

    void setUpStyle(int style, const QString& caption = QString())
    {
        button.DelayDrawing(true);
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(9.75);
        font.setBold(true);
        font.setStyleStrategy(QFont::NoAntialias);  // text pixels in exactly the text colour
        button.setFont(font);
        button.setButtonStyle(style);
        button.setBackColor(kGreen);
        button.setForeColor(kWhite);
        button.setCaption(caption);
        button.DelayDrawing(false);
    }
    void redraw(quint16 flags)
    {
        Probe::stateFlags(button) = flags;
        Probe::drawButton(button);
    }
    RgbValue at(int x, int y) const { return Probe::windowPixel(button, x, y); }
    std::set<std::pair<int, int>> pixelsOf(RgbValue colour) const
    {
        std::set<std::pair<int, int>> found;
        for (int y = 3; y < 38; ++y)
            for (int x = 3; x < 86; ++x)
                if (at(x, y) == colour)
                    found.insert({x, y});
        return found;
    }
    void latch()
    {
        button.setMode(ModeCheck);
        button.setValue(true);
    }

    uxButtons_H button;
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
        EXPECT_EQ(at(87, 20), face(*this));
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

}  // namespace
