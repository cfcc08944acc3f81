// StyleSoftBevel: a two-pixel bevel of a very light grey at top-left and grey at bottom-right,
// no black anywhere, swapped while pressed or latched. The default look does not change it.

#include "controls/button/ButtonColors.h"
#include "controls/button/face/Face.h"
#include "controls/button/face/FacePrimitives.h"

namespace ux {

using namespace face;

FaceResult drawSoftBevelFace(const FaceOption& o, FaceCanvas& canvas)
{
    return drawRingFace(o, canvas, [&o](FrameStart& start, EdgeColours& colours) {
        EdgeColours::setAll(colours.inner, -1);
        const bool sunken = frameFocusColour(o, start.fill, start.captionColour) || o.pressed;
        const RgbValue light = ShiftColor(rgb(223, 223, 223), +8), grey = 0x808080;
        const RgbValue topLeft = sunken ? grey : light;
        const RgbValue bottomRight = sunken ? light : grey;
        EdgeColours::set(colours.middle, topLeft, bottomRight);
        EdgeColours::set(colours.outer, topLeft, bottomRight);
    });
}

}  // namespace ux
