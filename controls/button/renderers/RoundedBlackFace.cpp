// StyleRoundedBlack: a black one-pixel frame with rounded corners (the window shape cuts the
// corner triangles, single pixels finish them) round a soft two-ring bevel in shades of the face
// colour. A pressed command button or a set value inverts the look: a grey face, the caption in
// the light face colour and a sunken grey bevel. The focus outline always surrounds the content.

#include "controls/button/ButtonColors.h"
#include "controls/button/uxButtons_H.h"

using namespace ux;

void uxButtons_H::DrawRoundedBlackFace(EdgePointArray& points, EdgeColorArray& colours, int& faceState,
                                       int& redrawLevel)
{
    const bool enabled = isEnabled();
    const bool pressed = PressedLook();
    RgbValue fill = faceColor;
    if (mode == ModeCommand) {
        if (pressed)
            fill = faceShadeColor;
    } else if (value) {
        fill = faceLightColor;
    }

    // Gradient colour and focus outline colour. A gradient face keeps its colours when pressed.
    qint32 gradient = fill;
    qint32 outline = 0;
    if (!value && gradientMode != GradientNone) {
        outline = TranslateColor(gradientColor);
        gradient = ShiftColor(outline, +31);
        if (pressed)
            fill = faceColor;
    }
    qint32 hover = hoverFaceColor;
    DrawBackground(fill, faceState, redrawLevel, gradient, hover);
    if (redrawLevel == 0)
        return;

    // Caption colour: the light face colour on the inverted look.
    qint32 captionColour = -1;
    if ((pressed && mode == ModeCommand) || value) {
        captionColour = (!enabled && value) ? ShiftColor(fill, -32, true) : faceColor;
    } else if (!enabled && mode != ModeCommand) {
        captionColour = 0x808080;
    } else if (enabled) {
        captionColour = TranslateColor(hostForeColor);
        outline = hostForeColor;
    }
    // A hovered caption keeps that colour when the hover colour would change nothing or the
    // button is set.
    const OleColor savedHoverFore = hoverForeColor;
    if (hostForeColor == hoverForeColor || value)
        hoverForeColor = captionColour;
    bool noDisabledShade = mode != ModeCommand;
    DrawCaption(fill, captionColour, value, noDisabledShade);
    hoverForeColor = savedHoverFore;

    if (buttonShape <= ShapeSlantBoth) {
        if (IsLatched())
            faceState = value ? 2 : 0;
        const RgbValue g = gradientMode != GradientNone ? faceColor : 0x808080;
        RgbValue white = 0xFFFFFF;
        RgbValue light = ShiftColor(fill, +31, true);
        RgbValue dark = ShiftColor(fill, -64, true);
        if (faceState == 2) {
            fill = g;
            white = ShiftColor(g, -32);
            light = ShiftColor(g, -64);
            dark = ShiftColor(g, -16);
        }
        colours[1] = colours[2] = white;
        colours[3] = colours[4] = fill;
        colours[5] = colours[6] = light;
        colours[7] = colours[8] = dark;
        colours[9] = colours[10] = colours[11] = colours[12] = 0;
        DrawEdges(points, colours, -1);

        // Corner pixels that round the frame, on the straight sides only.
        const int W = InnerWidth();
        const int H = InnerHeight();
        if (shapeLeftInset == 0) {
            SetFacePixel(3, 3, white);
            SetFacePixel(1, H - 3, fill);
            SetFacePixel(2, 2, light);
            SetFacePixel(1, H - 2, 0);
            SetFacePixel(1, 1, 0);
        }
        if (W == shapeRightEdge) {
            SetFacePixel(W - 4, H - 4, fill);
            SetFacePixel(W - 3, 1, fill);
            SetFacePixel(W - 3, H - 3, dark);
            SetFacePixel(W - 2, H - 2, 0);
            SetFacePixel(W - 2, 1, 0);
        }
    }
    FrameClosingRule(colours, redrawLevel);
    bool around = true;
    DrawFocus(outline, value, around, points);
}
