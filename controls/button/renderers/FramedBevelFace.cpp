// StyleFramedBevel: a black one-pixel frame round a two-pixel bevel, white at top-left and grey
// at bottom-right, the bevel's colours swapped while pressed or latched.

#include "controls/button/ButtonColors.h"
#include "controls/button/uxButtons_H.h"

using namespace ux;

void uxButtons_H::DrawFramedBevelFace(EdgePointArray& points, EdgeColorArray& colours, int& faceState,
                                      int& redrawLevel)
{
    RgbValue fill = 0;
    qint32 captionColour = -1;
    if (!FrameStart(fill, captionColour, faceState, redrawLevel))
        return;

    if (buttonShape <= ShapeSlantBoth) {
        // Raised (1) or sunken (2): the default look alone does not change the bevel.
        if (FrameFocusColour(fill, captionColour))
            faceState = 2;
        else if (faceState < 2)
            faceState = 1;
        const RgbValue highlight = faceState == 1 ? 0xFFFFFF : 0x808080;
        const RgbValue shadow = faceState == 1 ? 0x808080 : 0xFFFFFF;
        colours[1] = colours[2] = colours[5] = colours[6] = highlight;
        colours[3] = colours[4] = colours[7] = colours[8] = shadow;
        colours[9] = colours[10] = colours[11] = colours[12] = 0;
        DrawEdges(points, colours, -1);
    }
    FrameClosingRule(colours, redrawLevel);
    bool around = false;
    DrawFocus(captionColour, value, around, points);
}
