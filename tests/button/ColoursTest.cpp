// Colour arithmetic and the derived face colours.

#include "tests/button/ButtonProbe.h"

#include "controls/button/ButtonColors.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

#include <vector>

using namespace ux;
using Probe = uxButtonsProbe;

namespace {

// Each case also checks the shift after the call, because ShiftColor can rewrite the shift it is
// given. With scaleBlue the expected blue moves by blue × shift / 192, truncated: 128 × 16 / 192 =
// 10.67 → 10, which gives 138.
TEST(ShiftColorTest, WorkedValues)
{
    struct Case {
        RgbValue colour;
        int shift;
        bool scaleBlue;
        bool avoidBlackWhite;
        bool invert;
        RgbValue expected;
        int shiftAfter;
    };
    const Case cases[] = {
        {0x808080, -16, false, false, false, rgb(112, 112, 112), -16},
        {0x808080, 16, true, false, false, rgb(144, 144, 138), 16},
        {0xFFFFFF, -32, false, false, false, rgb(223, 223, 223), -32},
        {0xFFFFFF, -32, true, false, false, rgb(223, 223, 213), -32},
        {rgb(0, 0, 100), -32, true, false, false, rgb(0, 0, 84), -32},  // 3200 / 192 truncates to 16
        {0x000000, -20, false, true, false, rgb(20, 20, 20), 20},        // black retried upwards
        {0xFFFFFF, 0, false, true, false, rgb(191, 191, 191), -64},      // 0 -> 64 (still white) -> -64
        {rgb(16, 32, 48), 0, false, false, true, rgb(239, 223, 207), 0},  // complement
        {rgb(250, 5, 128), 10, false, false, false, rgb(255, 15, 138), 10},  // clamped
    };
    for (const Case& c : cases) {
        // A copy of the case's shift, so the call can change it and the result can then be checked
        // against shiftAfter.
        int shift = c.shift;
        EXPECT_EQ(ShiftColor(c.colour, shift, c.scaleBlue, c.avoidBlackWhite, c.invert), c.expected)
            << std::hex << c.colour << " shift " << std::dec << c.shift;
        EXPECT_EQ(shift, c.shiftAfter);
    }
}

TEST(BuildColorRampTest, BlackToRedInFourEntries)
{
    std::vector<RgbValue> ramp(4);
    BuildColorRamp(ramp, 0x000000, rgb(255, 0, 0));
    // Four entries make three equal steps of 255 / 3 = 85 in red.
    EXPECT_EQ(ramp, (std::vector<RgbValue>{0, rgb(85, 0, 0), rgb(170, 0, 0), rgb(255, 0, 0)}));
}

TEST(BuildColorRampTest, EndsOnTheTargetAndSurvivesOneEntry)
{
    std::vector<RgbValue> ramp(41);
    BuildColorRamp(ramp, rgb(0, 131, 63), rgb(0, 192, 0));
    EXPECT_EQ(ramp.front(), rgb(0, 131, 63));
    // Over 40 steps the last entry may miss the target by one from rounding, so green and blue are
    // checked within a tolerance of 1.
    EXPECT_LE(std::abs(greenOf(ramp.back()) - 192), 1);
    EXPECT_LE(blueOf(ramp.back()), 1);
    std::vector<RgbValue> one(1);
    BuildColorRamp(one, rgb(1, 2, 3), rgb(9, 9, 9));  // no steps, no division by zero
    EXPECT_EQ(one[0], rgb(1, 2, 3));
}

TEST(ColourTest, FontHeightOfTwelvePoints)
{
    // Both expectations equal minus the point size times 4/3: 12 × 4/3 = 16 and 9.75 × 4/3 = 13.
    EXPECT_EQ(FontRecordHeight(12.0, 15), -16);
    EXPECT_EQ(FontRecordHeight(9.75, 15), -13);
}

TEST(ColourTest, TranslateColorUsesThePaletteForSystemColours)
{
    // The expected value comes from the running application's palette, so it follows the
    // platform's button colour rather than a fixed number.
    const QColor face = QApplication::palette().color(QPalette::Button);
    EXPECT_EQ(TranslateColor(kSysButtonFace), rgb(face.red(), face.green(), face.blue()));
    EXPECT_EQ(TranslateColor(0xFFFFFF), 0xFFFFFF);
    EXPECT_EQ(TranslateColor(static_cast<OleColor>(0x80000011u)), rgb(109, 109, 109));  // grey text: standard value
}

TEST(ColourTest, DerivedFaceColoursByStyle)
{
    uxButtons_H button;
    button.setBackColor(rgb(0, 64, 128));
    button.setButtonStyle(StyleRoundedBlue);
    EXPECT_EQ(Probe::faceColor(button), rgb(48, 112, 160));
    // This is the same value as ShiftColor(0xFFFFFF, -32, true) in the worked cases.
    EXPECT_EQ(Probe::faceLightColor(button), rgb(223, 223, 213));
    EXPECT_EQ(Probe::faceShadeColor(button), ShiftColor(rgb(48, 112, 160), -32, true));

    button.setButtonStyle(StyleHighlightFrame);
    EXPECT_EQ(Probe::faceColor(button), rgb(0, 64, 128));
    EXPECT_EQ(Probe::faceShadeColor(button), rgb(140, 140, 140));
    EXPECT_EQ(Probe::faceLightColor(button), rgb(171, 171, 171));

    button.setButtonStyle(StyleRoundedBlack);
    // These match the 0x808080 cases above: shifted by -16 plainly, and by +16 with scaleBlue.
    EXPECT_EQ(Probe::faceShadeColor(button), rgb(112, 112, 112));
    EXPECT_EQ(Probe::faceLightColor(button), rgb(144, 144, 138));

    button.setButtonStyle(StyleThinEdge);
    EXPECT_EQ(Probe::faceShadeColor(button), rgb(0, 64, 128));
    // This is white shifted by -32 without scaleBlue, as in the third worked case.
    EXPECT_EQ(Probe::faceLightColor(button), rgb(223, 223, 223));
    button.setHoverBackColor(rgb(255, 255, 255));
    // A hover colour comes back exactly as set, with no shift.
    EXPECT_EQ(Probe::hoverFaceColor(button), rgb(255, 255, 255));
}

}  // namespace
