// StyleHighlightFrame: an etched frame, dark at the outer left and top and the inner right and
// bottom, white at the inner left and top and the outer right and bottom. Pressing removes the
// inner white highlight and darkens the face instead of moving the content; the focus is a
// solid lavender outline around caption and picture.

#include "controls/button/ButtonColors.h"
#include "controls/button/uxButtons_H.h"

using namespace ux;

void uxButtons_H::DrawHighlightFrameFace(EdgePointArray& points, EdgeColorArray& colours, int& faceState,
                                         int& redrawLevel)
{
    RgbValue fill = faceColor;
    if (mode == ModeCommand) {
        if (PressedLook())
            fill = faceShadeColor;
    } else if (value) {
        fill = faceLightColor;
    }
    qint32 gradient = TranslateColor(gradientColor);
    qint32 hover = hoverFaceColor;
    DrawBackground(fill, faceState, redrawLevel, gradient, hover);
    if (redrawLevel == 0)
        return;

    const bool enabled = isEnabled();
    qint32 captionColour = enabled ? 0x808080 : ShiftColor(0x808080, -16);
    bool noDisabledShade = true;
    DrawCaption(fill, captionColour, false, noDisabledShade);

    if (buttonShape <= ShapeSlantBoth) {
        const RgbValue dark = ShiftColor(0x808080, -26);
        RgbValue light = 0xFFFFFF;
        if (enabled || mode != ModeCommand) {
            for (int i = 1; i <= 4; ++i)
                colours[std::size_t(i)] = -1;
            if (mode != ModeCommand)
                faceState = (value || pressedLook) ? 2 : 3;
            if (faceState < 2)
                faceState = 1;
            colours[5] = colours[6] = faceState == 2 ? fill : 0xFFFFFF;
            colours[7] = colours[8] = dark;
        } else {
            // A disabled command button: a plain dark frame, its inner rings in the face colour.
            for (int i = 1; i <= 8; ++i)
                colours[std::size_t(i)] = fill;
            light = dark;
        }
        colours[9] = colours[10] = dark;
        colours[11] = colours[12] = light;
        DrawEdges(points, colours, -1);
    }
    FrameClosingRule(colours, redrawLevel);
    qint32 focusColour = rgb(153, 153, 204);
    bool around = true;
    DrawFocus(focusColour, true, around, points);
}
