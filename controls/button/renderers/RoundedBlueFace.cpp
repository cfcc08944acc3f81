// StyleRoundedBlue: a dark-blue one-pixel frame with rounded corners round a face whose two
// inner rings glow blue with the default look and orange while hovered; pressed, the inner rings
// are shades of the face colour, darker at top-left. The glow stands in for a focus rectangle,
// so this style draws none, and it frames oval and custom shapes through the window region.

#include "controls/button/ButtonColors.h"
#include "controls/button/uxButtons_H.h"

#include <array>

using namespace ux;

namespace {

enum GlowState { Normal = 0, DefaultLook = 1, Pressed = 2, Hovered = 3 };

}  // namespace

void uxButtons_H::DrawRoundedBlueFace(EdgePointArray& points, EdgeColorArray& colours, int& faceState,
                                      int& redrawLevel)
{
    const bool enabled = isEnabled();
    const RgbValue base = FrameFillColor();
    auto shade = [base](int n) { return ShiftColor(base, n, true); };

    RgbValue fill = base;
    if (mode == ModeCommand) {
        if (PressedLook() && gradientMode == GradientNone)
            fill = faceShadeColor;
        else if (!enabled)
            fill = shade(-24);
    }
    qint32 captionColour = enabled ? 0 : ShiftColor(fill, -104, true);
    qint32 gradient = fill;
    if (buttonShape >= ShapeCustom)
        gradient = 0;
    else if (gradientMode != GradientNone)
        gradient = ShiftColor(TranslateColor(gradientColor), +48, true);
    qint32 hover = hoverFaceColor;
    DrawBackground(fill, faceState, redrawLevel, gradient, hover);
    if (redrawLevel == 0)
        return;
    bool noDisabledShade = true;
    DrawCaption(fill, captionColour, value, noDisabledShade);

    if (buttonShape > ShapeSlantBoth) {
        // The region frame that the redraw draws in the outer bottom colour is the outline.
        if (isHovering)
            colours[12] = rgb(231, 150, 0);
        else if (stateFlags & StateDefaultLook)
            colours[12] = rgb(107, 130, 239);
        else
            redrawLevel = 1;
        return;
    }

    if (enabled) {
        if (IsLatched())
            faceState = (stateFlags & StateDefaultLook) ? DefaultLook : Pressed;
        if ((stateFlags & StateHoverLook) && !(stateFlags & StateButtonDown))
            faceState = Hovered;
        else if (faceState == DefaultLook && !showFocusRect)
            faceState = Normal;
        // Inner left, top, right, bottom, then middle left, top, right, bottom, by state (only
        // the current state's shades are worked out).
        std::array<qint32, 8> ring{};
        switch (faceState) {
        case Normal:
            ring = {shade(-10), shade(+10), shade(-24), shade(-32), shade(-5), shade(+16), shade(-36), shade(-48)};
            break;
        case DefaultLook:
            ring = {rgb(181, 209, 240), rgb(189, 215, 247), rgb(181, 209, 240), rgb(140, 174, 231),
                    rgb(140, 174, 231), rgb(191, 223, 255), rgb(140, 174, 231), rgb(107, 130, 239)};
            break;
        case Pressed:
            ring = {shade(-22), shade(-24), base, shade(+10), shade(-32), shade(-32), shade(+5), shade(+16)};
            break;
        default:
            ring = {rgb(255, 203, 107), rgb(255, 219, 140), rgb(255, 203, 107), rgb(255, 178, 49),
                    rgb(255, 178, 49), rgb(255, 233, 166), rgb(255, 178, 49), rgb(231, 150, 0)};
            break;
        }
        for (int k = 1; k <= 8; ++k)
            colours[std::size_t(k)] = ring[std::size_t(k - 1)];
    } else {
        for (int k = 1; k <= 8; ++k)
            colours[std::size_t(k)] = -1;
    }

    const RgbValue frame = enabled ? rgb(0, 60, 115) : shade(-84);
    colours[9] = colours[10] = colours[11] = colours[12] = frame;
    DrawEdges(points, colours, -1);

    // Round the corners that the window shape has cut, on the straight sides only.
    const int W = InnerWidth();
    const int H = InnerHeight();
    if (shapeLeftInset == 0) {
        SetFacePixel(1, H - 2, frame);
        SetFacePixel(1, 1, frame);
    }
    if (W == shapeRightEdge) {
        SetFacePixel(W - 2, H - 2, frame);
        SetFacePixel(W - 2, 1, frame);
    }
}
