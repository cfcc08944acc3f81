// StyleRoundedBlue: a dark-blue one-pixel frame with rounded corners round a face whose two
// inner rings glow blue with the default look and orange while hovered; pressed, the inner rings
// are shades of the face colour, darker at top-left. The glow stands in for a focus rectangle,
// so this style draws none, and it frames oval and custom shapes through the window region.

#include "controls/button/ButtonColors.h"
#include "controls/button/face/Face.h"
#include "controls/button/face/FacePrimitives.h"

#include <array>

namespace ux {

using namespace face;

namespace {

enum GlowState { Normal = 0, DefaultLook = 1, Pressed = 2, Hovered = 3 };

}  // namespace

FaceResult drawRoundedBlueFace(const FaceOption& o, FaceCanvas& canvas)
{
    const RgbValue base = frameFillColor(o);
    auto shade = [base](int n) { return ShiftColor(base, n, true); };

    RgbValue fill = base;
    if (o.mode == ModeCommand) {
        if (o.pressed && o.gradientMode == GradientNone)
            fill = o.faceShadeColor;
        else if (!o.enabled)
            fill = shade(-24);
    }
    const qint32 captionColour = o.enabled ? 0 : ShiftColor(fill, -104, true);
    qint32 gradient = fill;
    if (o.shape >= ShapeCustom)
        gradient = 0;
    else if (o.gradientMode != GradientNone)
        gradient = ShiftColor(o.gradientColor, +48, true);
    const Background background = drawBackground(o, canvas, fill, gradient, o.hoverFaceColor);
    FaceResult result{background.level};
    drawCaption(o, canvas, fill, captionColour, o.value, true);

    if (o.shape > ShapeSlantBoth) {
        // The region frame that the redraw draws in the outline colour is the outline.
        if (o.hovering)
            result.outlineColour = rgb(231, 150, 0);
        else if (o.hasDefaultLook())
            result.outlineColour = rgb(107, 130, 239);
        else
            result.level = RedrawLevel::FaceOnly;
        return result;
    }

    EdgeColours colours;
    if (o.enabled) {
        GlowState state = GlowState(background.look);
        if (isLatched(o))
            state = o.hasDefaultLook() ? DefaultLook : Pressed;
        if ((o.stateFlags & StateHoverLook) && !(o.stateFlags & StateButtonDown))
            state = Hovered;
        else if (state == DefaultLook && !o.showFocusRect)
            state = Normal;
        // Inner left, top, right, bottom, then middle left, top, right, bottom, by state (only
        // the current state's shades are worked out).
        std::array<qint32, 8> ring{};
        switch (state) {
        case Normal:
            ring = {shade(-10), shade(+10), shade(-24), shade(-32), shade(-5), shade(+16), shade(-36), shade(-48)};
            break;
        case DefaultLook:
            ring = {rgb(181, 209, 240), rgb(189, 215, 247), rgb(181, 209, 240), rgb(140, 174, 231),
                    rgb(140, 174, 231), rgb(191, 223, 255), rgb(140, 174, 231), rgb(107, 130, 239)};
            break;
        case Pressed:
            ring = {shade(-22), shade(-24), base, shade(+10), shade(-32), shade(-32), shade(+5), shade(+16)};
            break;
        default:
            ring = {rgb(255, 203, 107), rgb(255, 219, 140), rgb(255, 203, 107), rgb(255, 178, 49),
                    rgb(255, 178, 49), rgb(255, 233, 166), rgb(255, 178, 49), rgb(231, 150, 0)};
            break;
        }
        for (std::size_t s = 0; s < 4; ++s) {
            colours.inner[s] = ring[s];
            colours.middle[s] = ring[4 + s];
        }
    } else {
        EdgeColours::setAll(colours.inner, -1);
        EdgeColours::setAll(colours.middle, -1);
    }

    const RgbValue frame = o.enabled ? rgb(0, 60, 115) : shade(-84);
    EdgeColours::setAll(colours.outer, frame);
    drawEdges(o, canvas, colours, -1);
    result.outlineColour = frame;

    // Round the corners that the window shape has cut, on the straight sides only.
    const int W = o.width;
    const int H = o.height;
    if (o.shapeLeftInset == 0) {
        setFacePixel(canvas, 1, H - 2, frame);
        setFacePixel(canvas, 1, 1, frame);
    }
    if (W == o.shapeRightEdge) {
        setFacePixel(canvas, W - 2, H - 2, frame);
        setFacePixel(canvas, W - 2, 1, frame);
    }
    return result;
}

}  // namespace ux
