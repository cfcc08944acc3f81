// StyleFlat: no edge at all at run time until the button is hovered or latched; then a one-pixel
// raised edge, sunken while pressed or latched. While the container's design is being edited the
// outline is drawn dotted in a shade of the container's back colour, so that the otherwise
// invisible button can be seen and placed.

#include "controls/button/ButtonColors.h"
#include "controls/button/uxButtons_H.h"
#include "platform/raster/Painter.h"

using namespace ux;

void uxButtons_H::DrawFlatFace(EdgePointArray& points, EdgeColorArray& colours, int& faceState, int& redrawLevel)
{
    // Focus colour: black, or a shade of the container on shaped buttons that are not set.
    qint32 focusColour = 0;
    if (!(mode != ModeCommand && value) && buttonShape >= ShapeSlantLeft)
        focusColour = ShiftColor(containerBackColor, -32);

    RgbValue fill = 0;
    qint32 captionColour = -1;
    if (!FrameStart(fill, captionColour, faceState, redrawLevel))
        return;

    const bool designing = !ambientUserMode;
    if (buttonShape >= ShapeOvalShaded && buttonShape <= ShapeOvalOutlined && designing && surfaceDC) {
        // A dotted ellipse over the whole control, outside the face's clip.
        surfaceDC->clearClipRegion();
        SetPenBrush(true, 1, ShiftColor(containerBackColor, -32), false, 1, 2);
        raster::arc(*surfaceDC, 0, 0, InnerWidth() - 1, InnerHeight() - 1, 0, 0, 0, 0);
        surfaceDC->selectClipRegion(outerRegion.get());
    } else if (buttonShape <= ShapeSlantBoth) {
        for (int k = 1; k <= 8; ++k)
            colours[std::size_t(k)] = -1;
        if ((stateFlags & StateHoverLook) || value) {
            if (IsLatched())
                faceState = 2;
            if (faceState < 2)
                faceState = 1;
            colours[9] = colours[10] = faceState == 1 ? 0xFFFFFF : 0x808080;
            colours[11] = colours[12] = faceState == 1 ? 0x808080 : 0xFFFFFF;
        } else {
            qint32 outline = -1;
            if (designing) {
                outline = ShiftColor(containerBackColor, -64);
                if (outline == 0)
                    outline = 0xFFFFFF;
            }
            colours[9] = colours[10] = colours[11] = colours[12] = outline;
        }
        DrawEdges(points, colours, designing ? 2 : 0);
    }
    FrameClosingRule(colours, redrawLevel);
    bool around = false;
    DrawFocus(focusColour, value, around, points);
}
