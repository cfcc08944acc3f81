// StyleSoftBevel: a two-pixel bevel of a very light grey at top-left and grey at bottom-right,
// no black anywhere, swapped while pressed or latched. The default look does not change it.

#include "controls/button/ButtonColors.h"
#include "controls/button/uxButtons_H.h"

using namespace ux;

void uxButtons_H::DrawSoftBevelFace(EdgePointArray& points, EdgeColorArray& colours, int& faceState, int& redrawLevel)
{
    RgbValue fill = 0;
    qint32 captionColour = -1;
    if (!FrameStart(fill, captionColour, faceState, redrawLevel))
        return;

    if (buttonShape <= ShapeSlantBoth) {
        colours[1] = colours[2] = colours[3] = colours[4] = -1;
        // 0 raised, 1 sunken.
        if (FrameFocusColour(fill, captionColour))
            faceState = 1;
        else
            faceState = PressedLook() ? 1 : 0;
        const RgbValue light = ShiftColor(rgb(223, 223, 223), +8), grey = 0x808080;
        const RgbValue topLeft = faceState == 0 ? light : grey;
        const RgbValue bottomRight = faceState == 0 ? grey : light;
        colours[5] = colours[6] = colours[9] = colours[10] = topLeft;
        colours[7] = colours[8] = colours[11] = colours[12] = bottomRight;
        DrawEdges(points, colours, -1);
    }
    FrameClosingRule(colours, redrawLevel);
    bool around = false;
    DrawFocus(captionColour, value, around, points);
}
