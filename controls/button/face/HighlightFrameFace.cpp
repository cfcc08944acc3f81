// StyleHighlightFrame: an etched frame, dark at the outer left and top and the inner right and
// bottom, white at the inner left and top and the outer right and bottom. Pressing removes the
// inner white highlight and darkens the face instead of moving the content; the focus is a
// solid lavender outline around caption and picture.

#include "controls/button/ButtonColors.h"
#include "controls/button/face/Face.h"
#include "controls/button/face/FacePrimitives.h"

namespace ux {

using namespace face;

FaceResult drawHighlightFrameFace(const FaceOption& o, FaceCanvas& canvas)
{
    const RgbValue fill = pressedFillColor(o);
    const Background background = drawBackground(o, canvas, fill, o.gradientColor, o.hoverFaceColor);
    FaceResult result{background.level};

    const qint32 captionColour = o.enabled ? 0x808080 : ShiftColor(0x808080, -16);
    drawCaption(o, canvas, fill, captionColour, false, true);

    EdgeColours colours;
    if (o.shape <= ShapeSlantBoth) {
        const RgbValue dark = ShiftColor(0x808080, -26);
        RgbValue light = 0xFFFFFF;
        if (o.enabled || o.mode != ModeCommand) {
            EdgeColours::setAll(colours.inner, -1);
            // Pressed: the inner highlight takes the face colour.
            const bool pressed = o.mode != ModeCommand ? (o.value || o.pressLatched)
                                                       : background.look == FaceLook::Pressed;
            EdgeColours::set(colours.middle, pressed ? fill : 0xFFFFFF, dark);
        } else {
            // A disabled command button: a plain dark frame, its inner rings in the face colour.
            EdgeColours::setAll(colours.inner, fill);
            EdgeColours::setAll(colours.middle, fill);
            light = dark;
        }
        EdgeColours::set(colours.outer, dark, light);
        drawEdges(o, canvas, colours, -1);
    }
    result.outlineColour = colours.outer[SideBottom];
    frameClosingRule(o, result);
    drawFocus(o, canvas, rgb(153, 153, 204), true, true);
    return result;
}

}  // namespace ux
