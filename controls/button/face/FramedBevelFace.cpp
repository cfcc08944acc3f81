// StyleFramedBevel: a black one-pixel frame round a two-pixel bevel, white at top-left and grey
// at bottom-right, the bevel's colours swapped while pressed or latched.

#include "controls/button/face/Face.h"
#include "controls/button/face/FacePrimitives.h"

namespace ux {

using namespace face;

FaceResult drawFramedBevelFace(const FaceOption& o, FaceCanvas& canvas)
{
    FrameStart start = frameStart(o, canvas);
    FaceResult result{start.background.level};
    EdgeColours colours;

    if (o.shape <= ShapeSlantBoth) {
        // Raised or sunken: the default look alone does not change the bevel.
        const bool latched = frameFocusColour(o, start.fill, start.captionColour);
        const bool raised = !latched && start.background.look != FaceLook::Pressed;
        const RgbValue highlight = raised ? 0xFFFFFF : 0x808080;
        const RgbValue shadow = raised ? 0x808080 : 0xFFFFFF;
        EdgeColours::set(colours.inner, highlight, shadow);
        EdgeColours::set(colours.middle, highlight, shadow);
        EdgeColours::setAll(colours.outer, 0);
        drawEdges(o, canvas, colours, -1);
    }
    result.outlineColour = colours.outer[SideBottom];
    frameClosingRule(o, result);
    drawFocus(o, canvas, start.captionColour, o.value, false);
    return result;
}

}  // namespace ux
