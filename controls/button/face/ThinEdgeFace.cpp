// StyleThinEdge: one one-pixel edge at the border, white at top-left and grey at bottom-right
// when raised, the two swapped when pressed or latched.

#include "controls/button/face/Face.h"
#include "controls/button/face/FacePrimitives.h"

namespace ux {

using namespace face;

FaceResult drawThinEdgeFace(const FaceOption& o, FaceCanvas& canvas)
{
    return drawRingFace(o, canvas, [&o](FrameStart& start, EdgeColours& colours) {
        EdgeColours::setAll(colours.inner, -1);
        EdgeColours::setAll(colours.middle, -1);
        const bool latched = frameFocusColour(o, start.fill, start.captionColour);
        const bool raised = !latched && start.background.look != FaceLook::Pressed;
        EdgeColours::set(colours.outer, raised ? 0xFFFFFF : 0x808080, raised ? 0x808080 : 0xFFFFFF);
    });
}

}  // namespace ux
