#include "controls/button/LauncherLook.h"

#include "controls/button/uxButtons_H.h"

namespace ux {

void ApplyLauncherButtonLook(uxButtons_H& button, int style, bool bold)
{
    constexpr OleColor kGreen = 0x003F8300;
    constexpr OleColor kWhite = 0x00FFFFFF;
    constexpr OleColor kBrightGreen = 0x0000C000;

    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);

    // ForeColor's setter ends any delay, so it goes first; the rest is drawn once at the end.
    // The hover colours are set after the colours they would follow, and both locks last, so
    // the chosen hover colours stay.
    button.setForeColor(kWhite);
    button.DelayDrawing(true);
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

}  // namespace ux
