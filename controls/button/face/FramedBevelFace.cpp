// StyleFramedBevel: a black one-pixel frame round a two-pixel bevel, white at top-left and grey
// at bottom-right, the bevel's colours swapped while pressed or latched.

#include "controls/button/face/Face.h"
#include "controls/button/face/FacePrimitives.h"

namespace ux {

using namespace face;

FaceResult drawFramedBevelFace(const FaceOption& o, FaceCanvas& canvas)
{
    return drawRingFace(o, canvas, [&o](FrameStart& start, EdgeColours& colours) {
        // Raised or sunken: the default look alone does not change the bevel.
        const bool latched = frameFocusColour(o, start.fill, start.captionColour);
        const bool raised = !latched && start.background.look != FaceLook::Pressed;
        const RgbValue highlight = raised ? 0xFFFFFF : 0x808080;
        const RgbValue shadow = raised ? 0x808080 : 0xFFFFFF;
        EdgeColours::set(colours.inner, highlight, shadow);
        EdgeColours::set(colours.middle, highlight, shadow);
        EdgeColours::setAll(colours.outer, 0);
    });
}

}  // namespace ux
