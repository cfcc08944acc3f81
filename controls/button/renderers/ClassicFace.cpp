// StyleClassic: the classic raised button of three rings, a white outer highlight and a black
// outer shadow around a light-grey and grey bevel; a black frame round the whole face with the
// default look; a sunken outer ring while a check or option button is latched.

#include "controls/button/ButtonColors.h"
#include "controls/button/uxButtons_H.h"

using namespace ux;

void uxButtons_H::DrawClassicFace(EdgePointArray& points, EdgeColorArray& colours, int& faceState, int& redrawLevel)
{
    RgbValue fill = 0;
    qint32 captionColour = -1;
    if (!FrameStart(fill, captionColour, faceState, redrawLevel))
        return;

    if (buttonShape <= ShapeSlantBoth) {
        constexpr RgbValue lightGrey = rgb(233, 233, 233), grey = 0x808080, white = 0xFFFFFF, black = 0;
        constexpr qint32 skip = -1;
        // While pressed the light bevel side melts into the face.
        RgbValue light = PressedLook() ? fill : lightGrey;
        const bool latched = FrameFocusColour(fill, captionColour);
        if (latched) {
            faceState = 3;
            light = lightGrey;
        }
        // Inner and middle rings by state: normal, default look, pressed, latched.
        const qint32 innerTopLeft[4] = {skip, light, skip, skip};
        const qint32 innerBottomRight[4] = {skip, grey, skip, skip};
        const qint32 middleTopLeft[4] = {light, white, skip, skip};
        const qint32 middleBottomRight[4] = {grey, black, grey, light};
        colours[1] = colours[2] = innerTopLeft[faceState];
        colours[3] = colours[4] = innerBottomRight[faceState];
        colours[5] = colours[6] = middleTopLeft[faceState];
        colours[7] = colours[8] = middleBottomRight[faceState];

        // Outer ring: sunken when latched, else black all round with the default look.
        if (latched) {
            colours[9] = colours[10] = black;
            colours[11] = colours[12] = white;
        } else {
            colours[9] = colours[10] = (stateFlags & StateDefaultLook) ? black : white;
            colours[11] = colours[12] = black;
        }
        DrawEdges(points, colours, -1);
    }
    FrameClosingRule(colours, redrawLevel);
    bool around = false;
    DrawFocus(captionColour, value, around, points);
}
