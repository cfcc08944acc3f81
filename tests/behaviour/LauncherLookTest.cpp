// The launcher windows' button settings applied through the properties, drawn once.

#include "tests/button/ButtonProbe.h"

#include "launcher/look/LauncherLook.h"

#include <gtest/gtest.h>

using namespace ux;
using launcher::ApplyLauncherButtonLook;
using Probe = uxButtonsProbe;

namespace {

// For each style and boldness pair, one call must set the whole look on a new button and raise
// FaceDrawCount by exactly one.
TEST(LauncherLookTest, WindowsSettingsThroughTheProperties)
{
    struct Case {
        int style;
        bool bold;
    };
    // Case is copied by value on each iteration, so every pass starts from its own values.
    for (const Case c : {Case{StyleHighlightFrame, true}, Case{StyleThinEdge, false}, Case{StyleThinEdge, true}}) {
        uxButtons_H button;
        button.resize(89, 41);
        const int drawn = button.FaceDrawCount();
        ApplyLauncherButtonLook(button, c.style, c.bold);
        EXPECT_EQ(button.FaceDrawCount(), drawn + 1);  // one batch, drawn once
        EXPECT_EQ(button.ButtonStyle(), c.style);
        EXPECT_EQ(button.CaptionAlign(), AlignCenter);
        EXPECT_EQ(button.Font().family(), QStringLiteral("Arial"));
        EXPECT_DOUBLE_EQ(button.Font().pointSizeF(), 9.75);
        EXPECT_EQ(button.Font().bold(), c.bold);
        EXPECT_EQ(button.ForeColor(), 0x00FFFFFF);
        EXPECT_EQ(button.BackColor(), 0x003F8300);
        EXPECT_EQ(button.HoverForeColor(), 0x003F8300);
        EXPECT_EQ(button.HoverBackColor(), 0x00FFFFFF);
        EXPECT_EQ(button.HoverColorLocks(), LockBoth);
        EXPECT_EQ(button.GradientColor(), 0x0000C000);
        EXPECT_EQ(button.GradientMode(), GradientVerticalReverse);
        EXPECT_EQ(button.Mode(), ModeCommand);
        EXPECT_FALSE(button.Value());
    }
}

// Pixel (44, 37) lies near the bottom of the 41-pixel-high face. With the look's reversed vertical
// gradient it must have no red and a green channel between 131 and 149.
TEST(LauncherLookTest, HoveredButtonIsWhiteWithGreenText)
{
    uxButtons_H button;
    button.resize(89, 41);
    ApplyLauncherButtonLook(button, StyleHighlightFrame, true);
    Probe::drawButton(button);
    const RgbValue bottom = Probe::windowPixel(button, 44, 37);  // near the green end of the gradient
    EXPECT_EQ(redOf(bottom), 0);
    EXPECT_GE(greenOf(bottom), 131);
    EXPECT_LT(greenOf(bottom), 150);
    // isHovering returns a reference that is assigned directly, so the hover state is forced
    // without any mouse events. The redraw must then be pure white, which is the look's
    // HoverBackColor.
    Probe::isHovering(button) = true;
    Probe::drawButton(button);
    EXPECT_EQ(Probe::windowPixel(button, 44, 37), rgb(255, 255, 255));
}

}  // namespace
