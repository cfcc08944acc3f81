// StyleFlat: no edge at all at run time until the button is hovered or latched; then a one-pixel
// raised edge, sunken while pressed or latched. While the container's design is being edited the
// outline is drawn dotted in a shade of the container's back colour, so that the otherwise
// invisible button can be seen and placed.

#include "controls/button/ButtonColors.h"
#include "controls/button/face/Face.h"
#include "controls/button/face/FacePrimitives.h"
#include "platform/raster/Painter.h"

namespace ux {

using namespace face;

FaceResult drawFlatFace(const FaceOption& o, FaceCanvas& canvas)
{
    // Focus colour: black, or a shade of the container on shaped buttons that are not set.
    qint32 focusColour = 0;
    if (!(o.mode != ModeCommand && o.value) && o.shape >= ShapeSlantLeft)
        focusColour = ShiftColor(o.containerBackColor, -32);

    FrameStart start = frameStart(o, canvas);
    FaceResult result{start.background.level};
    EdgeColours colours;

    if (o.isOval() && o.designing) {
        // A dotted ellipse over the whole control, outside the face's clip.
        canvas.surface.clearClipRegion();
        selectColour(canvas, PenKind::Pen, ShiftColor(o.containerBackColor, -32), false, 1, 2);
        raster::arc(canvas.surface, 0, 0, o.width - 1, o.height - 1, 0, 0, 0, 0);
        canvas.surface.selectClipRegion(o.outerRegion);
    } else if (o.shape <= ShapeSlantBoth) {
        EdgeColours::setAll(colours.inner, -1);
        EdgeColours::setAll(colours.middle, -1);
        if ((o.stateFlags & StateHoverLook) || o.value) {
            const bool raised = !isLatched(o) && start.background.look != FaceLook::Pressed;
            EdgeColours::set(colours.outer, raised ? 0xFFFFFF : 0x808080, raised ? 0x808080 : 0xFFFFFF);
        } else {
            qint32 outline = -1;
            if (o.designing) {
                outline = ShiftColor(o.containerBackColor, -64);
                if (outline == 0)
                    outline = 0xFFFFFF;
            }
            EdgeColours::setAll(colours.outer, outline);
        }
        drawEdges(o, canvas, colours, o.designing ? 2 : 0);
    }
    result.outlineColour = colours.outer[SideBottom];
    frameClosingRule(o, result);
    drawFocus(o, canvas, focusColour, o.value, false);
    return result;
}

}  // namespace ux
