// StyleClassic: the classic raised button of three rings, a white outer highlight and a black
// outer shadow around a light-grey and grey bevel; a black frame round the whole face with the
// default look; a sunken outer ring while a check or option button is latched.

#include "controls/button/face/Face.h"
#include "controls/button/face/FacePrimitives.h"

namespace ux {

using namespace face;

FaceResult drawClassicFace(const FaceOption& o, FaceCanvas& canvas)
{
    return drawRingFace(o, canvas, [&o](FrameStart& start, EdgeColours& colours) {
        constexpr RgbValue lightGrey = rgb(233, 233, 233), grey = 0x808080, white = 0xFFFFFF, black = 0;
        constexpr qint32 skip = -1;
        enum Look { Normal, DefaultLook, Pressed, Latched };
        Look look = Look(start.background.look);
        // While pressed the light bevel side melts into the face.
        RgbValue light = o.pressed ? start.fill : lightGrey;
        const bool latched = frameFocusColour(o, start.fill, start.captionColour);
        if (latched) {
            look = Latched;
            light = lightGrey;
        }
        // Inner and middle rings by look: normal, default look, pressed, latched.
        const qint32 innerTopLeft[4] = {skip, light, skip, skip};
        const qint32 innerBottomRight[4] = {skip, grey, skip, skip};
        const qint32 middleTopLeft[4] = {light, white, skip, skip};
        const qint32 middleBottomRight[4] = {grey, black, grey, light};
        EdgeColours::set(colours.inner, innerTopLeft[look], innerBottomRight[look]);
        EdgeColours::set(colours.middle, middleTopLeft[look], middleBottomRight[look]);

        // Outer ring: sunken when latched, else black all round with the default look.
        if (latched)
            EdgeColours::set(colours.outer, black, white);
        else
            EdgeColours::set(colours.outer, o.hasDefaultLook() ? black : white, black);
    });
}

}  // namespace ux
