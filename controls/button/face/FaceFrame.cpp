// The steps of the renderer frame that most styles take unchanged: the fill colour, the
// background with the face's own gradient colour, the common caption call, the latched test
// with the focus colour that goes with it, and the rule for the window's outline.

#include "controls/button/ButtonColors.h"
#include "controls/button/face/FacePrimitives.h"

namespace ux::face {

bool isLatched(const FaceOption& o)
{
    return (o.pressLatched && o.mode != ModeCommand) || o.value;
}

RgbValue frameFillColor(const FaceOption& o)
{
    return (o.mode != ModeCommand && o.value) ? o.faceLightColor : o.faceColor;
}

RgbValue pressedFillColor(const FaceOption& o)
{
    return (o.mode == ModeCommand && o.pressed) ? o.faceShadeColor : frameFillColor(o);
}

FrameStart frameStart(const FaceOption& o, FaceCanvas& canvas)
{
    FrameStart start;
    start.fill = frameFillColor(o);
    start.background = drawBackground(o, canvas, start.fill, o.gradientColor, o.hoverFaceColor);
    start.captionColour = (!o.enabled && o.mode != ModeCommand) ? 0x808080 : -1;
    drawCaption(o, canvas, start.fill, start.captionColour, o.value, o.mode != ModeCommand);
    return start;
}

bool frameFocusColour(const FaceOption& o, RgbValue fill, qint32& captionColour)
{
    if (isLatched(o)) {
        captionColour = 0;
        return true;
    }
    if (o.isSlanted())
        captionColour = ShiftColor(fill, -48);
    return false;
}

void frameClosingRule(const FaceOption& o, FaceResult& result)
{
    if (o.isCutFromPicture() || (o.shape == ShapeOvalOutlined && (o.hovering || o.pressed)))
        result.outlineColour = 0;
    else
        result.level = RedrawLevel::FaceOnly;
}

}  // namespace ux::face
