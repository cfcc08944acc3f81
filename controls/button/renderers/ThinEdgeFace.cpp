// StyleThinEdge: one one-pixel edge at the border, white at top-left and grey at bottom-right
// when raised, the two swapped when pressed or latched.

#include "controls/button/ButtonColors.h"
#include "controls/button/uxButtons_H.h"

using namespace ux;

void uxButtons_H::DrawThinEdgeFace(EdgePointArray& points, EdgeColorArray& colours, int& faceState, int& redrawLevel)
{
    RgbValue fill = 0;
    qint32 captionColour = -1;
    if (!FrameStart(fill, captionColour, faceState, redrawLevel))
        return;

    if (buttonShape <= ShapeSlantBoth) {
        for (int i = 1; i <= 8; ++i)
            colours[std::size_t(i)] = -1;
        if (FrameFocusColour(fill, captionColour))
            faceState = 2;
        else if (faceState < 2)
            faceState = 1;
        const bool raised = faceState == 1;
        colours[9] = colours[10] = raised ? 0xFFFFFF : 0x808080;
        colours[11] = colours[12] = raised ? 0x808080 : 0xFFFFFF;
        DrawEdges(points, colours, -1);
    }
    FrameClosingRule(colours, redrawLevel);
    bool around = false;
    DrawFocus(captionColour, value, around, points);
}
