// StyleRoundedBlack: a black one-pixel frame with rounded corners (the window shape cuts the
// corner triangles, single pixels finish them) round a soft two-ring bevel in shades of the face
// colour. A pressed command button or a set value inverts the look: a grey face, the caption in
// the light face colour and a sunken grey bevel. The focus outline always surrounds the content.

#include "controls/button/ButtonColors.h"
#include "controls/button/face/Face.h"
#include "controls/button/face/FacePrimitives.h"

namespace ux {

using namespace face;

FaceResult drawRoundedBlackFace(const FaceOption& o, FaceCanvas& canvas)
{
    RgbValue fill = pressedFillColor(o);

    // Gradient colour and focus outline colour. A gradient face keeps its colours when pressed.
    qint32 gradient = fill;
    qint32 outline = 0;
    if (!o.value && o.gradientMode != GradientNone) {
        outline = o.gradientColor;
        gradient = ShiftColor(outline, +31);
        if (o.pressed)
            fill = o.faceColor;
    }
    const Background background = drawBackground(o, canvas, fill, gradient, o.hoverFaceColor);
    FaceResult result{background.level};

    // Caption colour: the light face colour on the inverted look.
    qint32 captionColour = -1;
    if ((o.pressed && o.mode == ModeCommand) || o.value) {
        captionColour = (!o.enabled && o.value) ? ShiftColor(fill, -32, true) : o.faceColor;
    } else if (!o.enabled && o.mode != ModeCommand) {
        captionColour = 0x808080;
    } else if (o.enabled) {
        captionColour = o.foreColor;
        outline = o.foreColorSetting;
    }
    // A hovered caption keeps that colour when the hover colour would change nothing or the
    // button is set.
    const bool keepCaptionColour = o.foreColorSetting == o.hoverForeColorSetting || o.value;
    const RgbValue hoverText = keepCaptionColour ? TranslateColor(captionColour) : o.hoverForeColor;
    drawCaption(o, canvas, fill, captionColour, o.value, o.mode != ModeCommand, hoverText);

    EdgeColours colours;
    if (o.shape <= ShapeSlantBoth) {
        // Inverted: a latched button while set, otherwise a pressed one.
        const bool inverted = isLatched(o) ? o.value : background.look == FaceLook::Pressed;
        const RgbValue g = o.gradientMode != GradientNone ? o.faceColor : 0x808080;
        RgbValue white = 0xFFFFFF;
        RgbValue light = ShiftColor(fill, +31, true);
        RgbValue dark = ShiftColor(fill, -64, true);
        if (inverted) {
            fill = g;
            white = ShiftColor(g, -32);
            light = ShiftColor(g, -64);
            dark = ShiftColor(g, -16);
        }
        EdgeColours::set(colours.inner, white, fill);
        EdgeColours::set(colours.middle, light, dark);
        EdgeColours::setAll(colours.outer, 0);
        drawEdges(o, canvas, colours, -1);

        // Corner pixels that round the frame, on the straight sides only.
        const int W = o.width;
        const int H = o.height;
        if (o.shapeLeftInset == 0) {
            setFacePixel(canvas, 3, 3, white);
            setFacePixel(canvas, 1, H - 3, fill);
            setFacePixel(canvas, 2, 2, light);
            setFacePixel(canvas, 1, H - 2, 0);
            setFacePixel(canvas, 1, 1, 0);
        }
        if (W == o.shapeRightEdge) {
            setFacePixel(canvas, W - 4, H - 4, fill);
            setFacePixel(canvas, W - 3, 1, fill);
            setFacePixel(canvas, W - 3, H - 3, dark);
            setFacePixel(canvas, W - 2, H - 2, 0);
            setFacePixel(canvas, W - 2, 1, 0);
        }
    }
    result.outlineColour = colours.outer[SideBottom];
    frameClosingRule(o, result);
    drawFocus(o, canvas, outline, o.value, true);
    return result;
}

}  // namespace ux
