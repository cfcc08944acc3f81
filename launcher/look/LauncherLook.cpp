#include "launcher/look/LauncherLook.h"

#include "controls/button/uxButtons_H.h"

namespace launcher {

void ApplyLauncherButtonLook(uxButtons_H& button, int style, bool bold)
{
    using namespace ux;
    constexpr OleColor kGreen = 0x003F8300;
    constexpr OleColor kWhite = 0x00FFFFFF;
    constexpr OleColor kBrightGreen = 0x0000C000;

    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);

    // One batch, drawn once at the end. The hover colours are set after the colours they would
    // follow, and both locks last, so the chosen hover colours stay.
    button.DelayDrawing(true);
    button.setForeColor(kWhite);
    button.setButtonStyle(style);
    button.setMode(ModeCommand);
    button.setValue(false);
    button.setCaptionAlign(AlignCenter);
    button.setFont(font);
    button.setBackColor(kGreen);
    button.setGradientColor(kBrightGreen);
    button.setGradientMode(GradientVerticalReverse);
    button.setHoverForeColor(kGreen);
    button.setHoverBackColor(kWhite);
    button.setHoverColorLocks(LockBoth);
    button.DelayDrawing(false);
}

}  // namespace launcher
